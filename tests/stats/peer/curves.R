# Reference values of the univariate curve fit, from the committed flat
# files. Run from the repository root:
#   Rscript tests/stats/peer/curves.R > tests/stats/peer/curves.expected
# Each line: a key, then its values (17 significant digits).
read_series <- function(file) {
    lines <- readLines(file.path("tests/stats/data", file))
    as.numeric(substr(lines, 21, 32))
}
out <- function(key, v) cat(key, sprintf("%.17g", v), "\n")
seasons <- function(n, p) ((seq_len(n) - 1) %% p) + 1

# AirPassengers, exponential, 12 seasonal periods, 12 forecasts.
y <- read_series("airpassengers.dat")
n <- length(y)
S <- decompose(ts(y, frequency = 12), type = "multiplicative")$figure
out("ap.figure", S)
t <- seq_len(n)
fit <- lm(log(y / S[seasons(n, 12)]) ~ t)
a <- exp(coef(fit)[[1]]); b <- coef(fit)[[2]]
out("ap.exp.ab", c(a, b))
tt <- seq_len(n + 12)
fitted <- a * exp(b * tt) * S[seasons(n + 12, 12)]
r <- y - fitted[t]
out("ap.exp.sd", sqrt(sum(r^2) / (n - 2)))
out("ap.exp.cor", cor(fitted[t], y))
out("ap.exp.fitted", fitted)
out("ap.acf", acf(y, lag.max = 48, plot = FALSE)$acf[2:49])
adjusted <- y / S[seasons(n, 12)]
out("ap.remove.fitted", adjusted)

# LakeHuron, no seasons: the six linearised fits and the cubic.
y <- read_series("lakehuron.dat")
n <- length(y)
t <- seq_len(n)
fits <- list(lm(y ~ t), lm(log(y) ~ t), lm(log(y) ~ log(t)), lm(y ~ I(1 / t)),
             lm(I(1 / y) ~ t), lm(I(1 / y) ~ I(1 / t)))
models <- list(function(a, b) a + b * t, function(a, b) a * exp(b * t),
               function(a, b) a * t^b, function(a, b) a + b / t,
               function(a, b) 1 / (a + b * t), function(a, b) t / (a * t + b))
for (k in 1:6) {
    a <- coef(fits[[k]])[[1]]; b <- coef(fits[[k]])[[2]]
    if (k == 2 || k == 3) a <- exp(a)
    f <- models[[k]](a, b)
    out(sprintf("lake.%d.ab", k - 1), c(a, b))
    # The same least squares from centred sums, free of lm's QR rounding.
    u <- model.matrix(fits[[k]])[, 2]; v <- model.response(model.frame(fits[[k]]))
    be <- sum((u - mean(u)) * (v - mean(v))) / sum((u - mean(u))^2)
    ae <- mean(v) - be * mean(u)
    if (k == 2 || k == 3) ae <- exp(ae)
    out(sprintf("lake.%d.exact", k - 1), c(ae, be))
    out(sprintf("lake.%d.sd", k - 1), sqrt(sum((y - f)^2) / (n - 2)))
    out(sprintf("lake.%d.cor", k - 1), cor(f, y))
}
# The cubic: forward by the smallest p-value below 0.15, backward while the
# largest p-value in the model is above 0.15.
terms <- data.frame(y = y, x1 = t, x2 = t^2, x3 = t^3)
pvalue <- function(inmodel, j) {
    m <- lm(reformulate(paste0("x", inmodel), "y"), data = terms)
    summary(m)$coefficients[paste0("x", j), 4]
}
inmodel <- integer(0)
repeat {
    last <- FALSE
    candidates <- setdiff(1:3, inmodel)
    best <- 1; chosen <- 0
    for (j in candidates) {
        p <- pvalue(c(inmodel, j), j)
        if (p < best) { best <- p; chosen <- j }
    }
    if (best < 0.15) inmodel <- sort(c(inmodel, chosen)) else last <- TRUE
    repeat {
        if (length(inmodel) == 0) break
        ps <- sapply(inmodel, function(j) pvalue(inmodel, j))
        if (max(ps) <= 0.15) break
        worst <- inmodel[which.max(ps)]
        inmodel <- setdiff(inmodel, worst)
        if (worst == chosen) last <- TRUE
    }
    if (last) break
}
out("lake.cubic.terms", inmodel)
cubic <- lm(reformulate(paste0("x", inmodel), "y"), data = terms)
coefficients <- c(0, 0, 0, 0)
coefficients[c(1, inmodel + 1)] <- coef(cubic)
out("lake.cubic.coefficients", coefficients)
f <- fitted(cubic)
out("lake.cubic.sd", sqrt(sum((y - f)^2) / (n - 2)))
out("lake.cubic.cor", cor(f, y))

# y = t / (2t + 3): the rational slot is exact.
t <- 1:20
y <- t / (2 * t + 3)
out("rational.ab", coef(lm(I(1 / y) ~ I(1 / t))))
# The series 1..12: lags 1 to 4.
out("count.acf", acf(1:12, lag.max = 4, plot = FALSE)$acf[2:5])
