# Reference values of the statistics program's tests, from R, computed from
# the committed flat files. Regenerate from the repository root with
#   Rscript tests/stats/peer/spine.R > tests/stats/peer/spine.expected
# Each line: a key, then numbers (17 significant digits); matrices by rows.
options(digits = 17)
data <- "tests/stats/data"
read <- function(file, names) {
    widths <- c(20, rep(12, length(names)))
    df <- read.fwf(file.path(data, file), widths = widths, na.strings = "NA",
                   strip.white = TRUE, col.names = c("name", names))
    df
}
put <- function(key, values) {
    cat(key, sprintf("%.17g", as.vector(values)), "\n")
}
putMatrix <- function(key, m) {
    put(paste0(key, ".dim"), dim(m))
    put(key, t(m))
}

arrests <- read("usarrests.dat", c("Murder", "Assault", "UrbanPop", "Rape"))
X <- as.matrix(arrests[, -1])
p <- prcomp(X, scale. = TRUE)
put("pca.cor.eigen", p$sdev^2)
put("pca.cor.cumulative", cumsum(p$sdev^2) / sum(p$sdev^2))
putMatrix("pca.cor.rotation", p$rotation)
putMatrix("pca.cor.scores", p$x / sqrt(nrow(X) - 1))
q <- prcomp(X)
put("pca.cov.eigen", q$sdev^2)
putMatrix("pca.cov.matrix", cov(X))
putMatrix("pca.cov.scores", q$x / sqrt(nrow(X) - 1))

air <- read("airquality.dat", c("Ozone", "Solar.R", "Wind", "Temp"))
r <- abs(cor(air$Wind, air$Temp))
put("air.eigen", c(1 + r, 1 - r))

cars <- read("mtcars.dat", c("mpg", "cyl", "disp", "hp", "drat", "wt", "qsec", "vs", "am",
                            "gear", "carb"))
Y <- as.matrix(cars[, c("mpg", "disp", "hp", "drat", "wt", "qsec")])
R <- cor(Y)
e <- eigen(R, symmetric = TRUE)
L <- e$vectors[, 1:2] %*% diag(sqrt(e$values[1:2]))
v <- varimax(L, normalize = TRUE, eps = 1e-14)
loadings <- unclass(v$loadings)
putMatrix("fa.loadings", loadings)
put("fa.communality", rowSums(L^2))
putMatrix("fa.scores", scale(Y) %*% solve(R, loadings))
putMatrix("fa.scaled", scale(Y))
putMatrix("fa.corinv", solve(R))
smc <- R
diag(smc) <- 1 - 1 / diag(solve(R))
ev <- eigen(smc, symmetric = TRUE)$values
put("fa.smc.eigen", pmax(ev, 0))

set.seed(20261227)
for (order in 2:12) {
    a <- matrix(rnorm(order * order), order)
    a <- (a + t(a)) / 2
    putMatrix(paste0("jacobi.", order), a)
    put(paste0("jacobi.", order, ".eigen"), eigen(a, symmetric = TRUE)$values)
}

probabilities <- c(1e-4, 0.001, 0.01, 0.025, 0.1, 0.2, 0.3, 0.35, 0.42, 0.5, 0.58, 0.65, 0.7,
                   0.8, 0.9, 0.975, 0.99, 0.999, 0.9999)
put("qnorm.p", probabilities)
put("qnorm", qnorm(probabilities))
df <- c(1, 2, 3, 5, 10, 20, 30, 60, 120)
put("qt.df", df)
put("qt", qt(0.975, df))
put("pf", c(pf(3, 1, 10), pf(2.5, 2, 2), pf(3.9, 1, 1e6), pf(6.4, 1, 1e5), pf(2, 3, 500000),
            pf(320001, 3, 2), pf(10.5, 30, 20)))
