# Reference values of the statistics program's figures on data with a
# large offset: regression R squared, adjusted R squared and F (lm), curve
# correlations, deviations and fitted values, and the eigenvalues and
# loadings of principal components and factors (prcomp, eigen).
# Regenerate from the repository root with
#   Rscript tests/stats/peer/offsets.R
# which writes tests/stats/data/offsets.dat (the data, 17 significant
# digits, read back to the same doubles) and
# tests/stats/peer/offsets.expected (one key and its numbers a line).
#
# Every figure is computed on the data less its first value, column by
# column: the subtraction is exact for these doubles, and lm's QR on the
# raw values would lose the digits that the test is about.
put <- function(key, values) {
    cat(key, sprintf("%.17g", as.vector(values)), "\n", file = out, append = TRUE)
}
data <- "tests/stats/data/offsets.dat"
out <- "tests/stats/peer/offsets.expected"
cat("", file = data)
cat("", file = out)
row <- function(tag, values) {
    cat(tag, sprintf("%.17g", values), "\n", file = data, append = TRUE)
}
k <- 1:40
u <- k / 8
w <- ((k * 37) %% 23) / 23
z <- ((k * 7919) %% 1000) / 1000 - 0.5
cases <- list(c(0, 1), c(1e6, 1), c(1e8, 1), c(1e9, 1), c(1e12, 1),
              c(0, 0.01), c(1e6, 0.01), c(1e8, 0.01), c(1e9, 0.01), c(1e12, 0.01))
for (i in seq_along(cases)) {
    o <- cases[[i]][1]
    s <- cases[[i]][2]
    # Regression: y on x1 and x2.
    x1 <- o + s * u
    x2 <- o + s * w
    y <- o + s * (0.5 * u + 0.2 * w + z)
    for (r in k) row(sprintf("lr%d", i), c(y[r], x1[r], x2[r]))
    fit <- summary(lm(I(y - y[1]) ~ I(x1 - x1[1]) + I(x2 - x2[1])))
    put(sprintf("lr%d", i), c(fit$r.squared, fit$adj.r.squared, fit$fstatistic[1]))
    # Curves: a series over the periods 1 .. 40.
    t <- k
    series <- o + s * (5 + 0.05 * t + z)
    for (r in k) row(sprintf("cv%d", i), series[r])
    y1 <- series[1]
    yc <- series - y1
    for (slot in 0:5) {
        uu <- switch(slot + 1, t, t, log(t), 1 / t, t, 1 / t)
        vc <- switch(slot + 1, yc, log1p(yc / y1), log1p(yc / y1), yc,
                     (y1 - series) / (series * y1), (y1 - series) / (series * y1))
        line <- coef(lm(vc ~ uu))
        wv <- line[1] + line[2] * uu
        g <- switch(slot + 1, wv, y1 * expm1(wv), y1 * expm1(wv), wv,
                    -y1 * y1 * wv / (1 + y1 * wv), -y1 * y1 * wv / (1 + y1 * wv))
        put(sprintf("cv%d.%d", i, slot),
            c(cor(g, yc), sqrt(sum((yc - g)^2) / (length(t) - 2)), y1 + g))
    }
}
# Components and factors: three correlated fields of 500 records.
m <- 1:500
a <- ((m * 7919) %% 1000) / 1000 - 0.5
b <- ((m * 104729) %% 997) / 997 - 0.5
c3 <- ((m * 1299709) %% 991) / 991 - 0.5
spine <- list(c(0, 1), c(1e6, 0.001), c(1e9, 1), c(1e9, 0.01), c(1e9, 0.001))
for (i in seq_along(spine)) {
    o <- spine[[i]][1]
    s <- spine[[i]][2]
    f <- cbind(o + s * a, o + s * (0.6 * a + 0.8 * b), o + s * (0.3 * a - 0.2 * b + 0.5 * c3))
    for (r in m) row(sprintf("pc%d", i), f[r, ])
    fc <- sweep(f, 2, f[1, ])
    # Eigenvectors are given with their largest element positive.
    norm <- function(v) apply(v, 2, function(col) col * sign(col[which.max(abs(col))]))
    pc <- prcomp(fc, scale. = TRUE)
    put(sprintf("pc%d.cor.values", i), pc$sdev^2)
    put(sprintf("pc%d.cor.vectors", i), norm(pc$rotation))
    cv <- prcomp(fc)
    put(sprintf("pc%d.cov.values", i), cv$sdev^2)
    put(sprintf("pc%d.cov.vectors", i), norm(cv$rotation))
    # Factors from the correlation matrix with squared multiple
    # correlations on its diagonal; loadings sqrt(lambda) v.
    r <- cor(fc)
    diag(r) <- 1 - 1 / diag(solve(r))
    e <- eigen(r, symmetric = TRUE)
    positive <- e$values > 0
    put(sprintf("pc%d.smc.values", i), e$values)
    put(sprintf("pc%d.smc.loadings", i),
        norm(e$vectors[, positive, drop = FALSE]) %*% diag(sqrt(e$values[positive])))
}
