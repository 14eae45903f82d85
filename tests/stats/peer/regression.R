# Reference values of the regression tests of the statistics program, from
# R, computed from the committed flat files. Regenerate from the repository
# root with
#   Rscript tests/stats/peer/regression.R > tests/stats/peer/regression.expected
# Each line: a key, then numbers (17 significant digits); matrices by rows.
options(digits = 17)
data <- "tests/stats/data"
# Fixed columns read by position: names may hold quote characters.
read <- function(file, names) {
    lines <- readLines(file.path(data, file))
    df <- data.frame(name = trimws(substr(lines, 1, 20)))
    for (k in seq_along(names)) {
        text <- trimws(substr(lines, 21 + 12 * (k - 1), 32 + 12 * (k - 1)))
        df[[names[k]]] <- suppressWarnings(as.numeric(ifelse(text == "NA", NA, text)))
    }
    df
}
put <- function(key, values) {
    cat(key, sprintf("%.17g", as.vector(values)), "\n")
}
# The figures of a fit as the program reports them: per term coefficient,
# standard error, beta, F and its probability; the constant; the analysis
# of variance.
# Beta is the coefficient scaled by the spreads of term and dependent:
# about the means with a constant, about 0 through the origin.
putFit <- function(key, fit, y, origin = FALSE) {
    s <- summary(fit)
    cf <- coef(s)
    X <- model.matrix(fit)
    rows <- setdiff(rownames(cf), "(Intercept)")
    t <- cf[rows, "t value"]
    put(paste0(key, ".coef"), cf[rows, "Estimate"])
    put(paste0(key, ".se"), cf[rows, "Std. Error"])
    spread <- if (origin) function(v) sqrt(sum(v^2)) else function(v) sqrt(sum((v - mean(v))^2))
    put(paste0(key, ".beta"), cf[rows, "Estimate"] * apply(X[, rows, drop = FALSE], 2, spread) / spread(y))
    put(paste0(key, ".F"), t^2)
    put(paste0(key, ".Fprob"), 2 * pt(-abs(t), fit$df.residual))
    if ("(Intercept)" %in% rownames(cf)) {
        put(paste0(key, ".constant"), cf["(Intercept)", c("Estimate", "Std. Error")])
    }
    a <- anova(fit)
    df1 <- sum(a$Df[-nrow(a)])
    ssr <- sum(a$"Sum Sq"[-nrow(a)])
    sse <- a$"Sum Sq"[nrow(a)]
    dfe <- fit$df.residual
    f <- (ssr / df1) / (sse / dfe)
    put(paste0(key, ".anova.regression"), c(df1, ssr, ssr / df1, f, pf(f, df1, dfe, lower.tail = FALSE)))
    put(paste0(key, ".anova.residual"), c(dfe, sse, sse / dfe))
    put(paste0(key, ".anova.total"), c(df1 + dfe, ssr + sse))
    put(paste0(key, ".sigma"), s$sigma)
}

# swiss: forward selection with F-to-enter 0.05 and backward F-to-remove
# 0.05, replayed with add1 and drop1.
sw <- read("swiss.dat", c("Fertility", "Agriculture", "Examination", "Education", "Catholic",
                          "Infant.Mortality"))
candidates <- c("Agriculture", "Examination", "Education", "Catholic", "Infant.Mortality")
replay <- function(sw, candidates) {
    formulaOf <- function(terms) {
        as.formula(paste("Fertility ~", if (length(terms)) paste(terms, collapse = " + ") else "1"))
    }
    model <- character(0)
    order <- integer(0)
    repeat {
        current <- lm(formulaOf(model), data = sw)
        rest <- setdiff(candidates, model)
        if (!length(rest)) break
        a <- add1(current, scope = as.formula(paste("~", paste(candidates, collapse = " + "))),
              test = "F")
        p <- a[rest, "Pr(>F)"]
        if (min(p) >= 0.05) break
        best <- rest[which.min(p)]
        model <- c(model, best)
        order <- c(order, match(best, candidates))
        d <- drop1(lm(formulaOf(model), data = sw), test = "F")
        stopifnot(max(d[model, "Pr(>F)"]) <= 0.05)
    }
    put("swiss.order", order)
    sfit <- lm(formulaOf(model), data = sw)
    put("swiss.coef", coef(sfit))
}
replay(sw, candidates)

# stackloss: full model, level 0.95, lag 1.
sl <- read("stackloss.dat", c("Air.Flow", "Water.Temp", "Acid.Conc.", "stack.loss"))
fit <- lm(stack.loss ~ Air.Flow + Water.Temp + Acid.Conc., data = sl)
putFit("stackloss", fit, sl$stack.loss)
e <- residuals(fit)
put("stackloss.rsquared", summary(fit)$r.squared)
put("stackloss.adjusted", summary(fit)$adj.r.squared)
put("stackloss.durbinwatson", sum(diff(e)^2) / sum(e^2))
put("stackloss.fitted", fitted(fit))
ci <- predict(fit, interval = "confidence", level = 0.95)
pi <- suppressWarnings(predict(fit, interval = "prediction", level = 0.95))
put("stackloss.lowermean", ci[, "lwr"])
put("stackloss.uppermean", ci[, "upr"])
put("stackloss.lowerindividual", pi[, "lwr"])
put("stackloss.upperindividual", pi[, "upr"])
put("stackloss.rstandard", e / summary(fit)$sigma)

# Through the origin: coefficients and sums of squares of y ~ 0 + x.
origin <- lm(stack.loss ~ 0 + Air.Flow + Water.Temp + Acid.Conc., data = sl)
putFit("origin", origin, sl$stack.loss, origin = TRUE)

# cars, degree 2: dependent values beyond mean + 3 population standard
# deviations are clipped for the fit.
cars <- read("cars.dat", c("speed", "dist"))
y <- cars$dist
bound <- mean(y) + 3 * sqrt(mean((y - mean(y))^2))
put("cars.bound", bound)
clipped <- pmin(y, bound)
cfit <- lm(clipped ~ speed + I(speed^2), data = cars)
putFit("cars", cfit, clipped)
r2 <- cor(y, fitted(cfit))^2
put("cars.rsquared", r2)
put("cars.adjusted", 1 - (length(y) - 1) / (length(y) - 2 - 1) * (1 - r2))

# mtcars: cyl as a factor with 6 as the reference.
mt <- read("mtcars.dat", c("mpg", "cyl", "disp", "hp", "drat", "wt", "qsec", "vs", "am", "gear", "carb"))
mt$cylf <- relevel(factor(mt$cyl), "6")
mfit <- lm(mpg ~ wt + cylf, data = mt)
putFit("mtcars", mfit, mt$mpg)
put("mtcars.rsquared", summary(mfit)$r.squared)


# Random matrices and their inverses.
set.seed(57)
for (n in c(2, 3, 5, 8)) {
    m <- matrix(rnorm(n * n), n, n)
    put(paste0("inverse.", n, ".matrix"), t(m))
    put(paste0("inverse.", n, ".inverse"), t(solve(m)))
}
