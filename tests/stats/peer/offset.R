# Reference values of the regression on data with a large offset, from R.
# The data, y = 1e8 + 0.1 x + 0.02 sin(x) for x = 1 .. 40, were written with
#   python3 -c 'import math; print("\n".join("%-20s%20.6f%20d" % ("r%d" % k,
#       1e8 + 0.1 * k + 0.02 * math.sin(k), k) for k in range(1, 41)))' \
#       > tests/stats/data/offset.dat
# Regenerate from the repository root with
#   Rscript tests/stats/peer/offset.R > tests/stats/peer/offset.expected
# Each line: a key, then numbers (17 significant digits).
lines <- readLines("tests/stats/data/offset.dat")
y <- as.numeric(substr(lines, 21, 40))
x <- as.numeric(substr(lines, 41, 60))
# lm's QR decomposition works on y itself: with y near 1e8 its rounding
# moves the slope by 1.3e-8 relative (the exact slope of these doubles,
# computed in rational arithmetic, is 0.10000455716649319; lm(y ~ x) gives
# 0.10000455587386779). The same model fitted to y - 1e8 is exact to 1e-15;
# the offset goes back into the intercept.
offset <- 1e8
fit <- lm(I(y - offset) ~ x)
cf <- coef(summary(fit))
cf["(Intercept)", "Estimate"] <- cf["(Intercept)", "Estimate"] + offset
put <- function(key, values) {
    cat(key, sprintf("%.17g", as.vector(values)), "\n")
}
put("offset.coef", cf["x", "Estimate"])
put("offset.se", cf["x", "Std. Error"])
put("offset.constant", cf["(Intercept)", c("Estimate", "Std. Error")])
put("offset.sigma", summary(fit)$sigma)
put("offset.rsquared", summary(fit)$r.squared)
