# Reference figures of the regression in tests/stats/offsets_scales_check.py,
# from R's lm: the unit data of that test, and the same data with the
# independent fields scaled by 1e80 and the dependent field by 1e-80. (At
# that scale lm's standard errors pass through subnormal numbers and come
# out equal for the three fields; the test does not compare them. At 1e154
# the coefficients themselves are subnormal, which the program refuses.)
# Regenerate from the repository root with
#   python3 tests/stats/offsets_scales_check.py --rows > /tmp/rows.csv
#   Rscript tests/stats/peer/offsets_scales.R /tmp/rows.csv \
#       > tests/stats/peer/offsets_scales.expected
# Each line: a key, then numbers (17 significant digits).
rows <- read.csv(commandArgs(trailingOnly = TRUE)[1])
put <- function(key, values) {
    cat(key, sprintf("%.17g", as.vector(values)), "\n")
}
fitted <- function(label, s) {
    d <- data.frame(X1 = rows$X1 * s, X2 = rows$X2 * s, X3 = rows$X3 * s, Y = rows$Y / s)
    fit <- lm(Y ~ X1 + X2 + X3, data = d)
    cf <- coef(summary(fit))
    put(paste0(label, ".coef"), cf[c("X1", "X2", "X3"), "Estimate"])
    put(paste0(label, ".se"), cf[c("X1", "X2", "X3"), "Std. Error"])
    put(paste0(label, ".constant"), cf["(Intercept)", c("Estimate", "Std. Error")])
    put(paste0(label, ".rsquared"), summary(fit)$r.squared)
    put(paste0(label, ".sigma"), summary(fit)$sigma)
}
fitted("unit", 1)
fitted("opposite1e80", 1e80)
