# Reference values of the linear regression of stackloss at the edges of the
# double range, from R's lm. The scaled data are the committed
# tests/stats/data/stackloss.dat with every value of the scaled columns
# times the scale, rounded to six significant digits (as numbers3_check.py
# writes them).
# Regenerate from the repository root with
#   Rscript tests/numbers3/lm_scale.R > tests/numbers3/lm_scale.expected
# Each line: a key, then numbers (17 significant digits).
lines <- readLines("tests/stats/data/stackloss.dat")
col <- function(k) as.numeric(substr(lines, 21 + 12 * k, 32 + 12 * k))
base <- data.frame(Air.Flow = col(0), Water.Temp = col(1), Acid.Conc. = col(2),
                   stack.loss = col(3))
scaled <- function(v, s) as.numeric(sprintf("%.6g", v * s))
put <- function(key, values) {
    cat(key, sprintf("%.17g", as.vector(values)), "\n")
}
cases <- list(y1e_10 = c(1, 1, 1, 1e-10), x1e_20 = c(1e-20, 1e-20, 1e-20, 1),
              all1e80 = c(1e80, 1e80, 1e80, 1e80))
for (name in names(cases)) {
    s <- cases[[name]]
    d <- base
    for (k in 1:4) d[[k]] <- scaled(base[[k]], s[k])
    fit <- lm(stack.loss ~ Air.Flow + Water.Temp + Acid.Conc., data = d)
    cf <- coef(summary(fit))
    put(paste0(name, ".coef"), cf[c("Air.Flow", "Water.Temp", "Acid.Conc."), "Estimate"])
    put(paste0(name, ".constant"), cf["(Intercept)", "Estimate"])
    put(paste0(name, ".rsquared"), summary(fit)$r.squared)
}
