# Mean squared distance of the iris records to their winning units for
# class::batchSOM on the records normalized as the clustering program does
# (piecewise linear through each column's minimum, mean and maximum to 0,
# 0.5 and 1), rectangular grids 3 x 3 and 1 x 3, radii 2, 1.5, 1, 0.5, 0.
# Run: Rscript batchsom.R IRIS.DAT > batchsom.out
# The closing line of the benchmark mode, Rscript batchsom.R bench, times
# ten radii on generated records of four fields.
suppressMessages(library(class))
args <- commandArgs(trailingOnly = TRUE)
norm <- function(x) approx(c(min(x), mean(x), max(x)), c(0, 0.5, 1), xout = x)$y
mse <- function(data, codes) {
    d <- sapply(seq_len(nrow(codes)), function(k) rowSums((data - matrix(codes[k, ], nrow(data), ncol(data), byrow = TRUE))^2))
    mean(apply(d, 1, min))
}
if (length(args) == 1 && args[1] == "bench") {
    set.seed(1)
    for (n in c(1000, 10000, 100000)) {
        data <- matrix(runif(4 * n), n, 4)
        for (g in list(c(3, 3), c(10, 10))) {
            grid <- somgrid(g[1], g[2], "rectangular")
            init <- data[sample(n, g[1] * g[2]), ]
            t <- system.time(batchSOM(data, grid, radii = seq(g[2], 0.2, length.out = 10), init = init))
            cat(sprintf("bench %d %dx%d %.4f\n", n, g[1], g[2], t[["elapsed"]]))
        }
    }
    quit(status = 0)
}
iris <- read.table(args[1])
data <- apply(as.matrix(iris[, 1:4]), 2, norm)
set.seed(1)
for (g in list(c(3, 3), c(1, 3))) {
    grid <- somgrid(g[2], g[1], "rectangular")
    som <- batchSOM(data, grid, radii = c(2, 1.5, 1, 0.5, 0))
    cat(sprintf("batchSOM %dx%d %.6f\n", g[1], g[2], mse(data, som$codes)))
}
