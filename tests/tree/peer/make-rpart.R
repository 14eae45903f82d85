# Peer values of the tree tests, computed with rpart's default trees on the
# committed fixtures. Run from the repository root:
#   Rscript tests/tree/peer/make-rpart.R [OUTDIR]
# OUTDIR defaults to tests/tree/peer; every file it writes starts with the
# command that made it.
suppressMessages(library(rpart))
args <- commandArgs(trailingOnly = TRUE)
out <- if (length(args) > 0) args[1] else "tests/tree/peer"
cmd <- "# Rscript tests/tree/peer/make-rpart.R (rpart defaults)"

put <- function(name, lines) writeLines(c(cmd, lines), file.path(out, name))

iris <- read.table("tests/tree/iris.dat", stringsAsFactors = TRUE,
                   col.names = c("sepallength", "sepalwidth", "petallength", "petalwidth", "class"))
fit <- rpart(class ~ ., iris)
cls <- as.character(predict(fit, type = "class"))
conf <- apply(predict(fit, type = "prob"), 1, max)
put("iris_predict.txt", sprintf("%s %.9g", cls, conf))
put("iris_tree.txt", capture.output(print(fit, digits = 9)))

first <- iris[1:130, ]
t130 <- table(first$class, predict(fit, first, type = "class"))
put("iris130_table.txt", apply(unclass(t130), 1, paste, collapse = " "))
w130 <- table(fit$where[1:130], first$class)
put("iris130_where.txt", apply(unclass(w130), 1, paste, collapse = " "))

mt <- read.table("tests/tree/mtcars.dat",
                 col.names = c("mpg", "cyl", "disp", "hp", "drat", "wt", "qsec", "vs", "am", "gear", "carb"))
rfit <- rpart(mpg ~ ., mt)
put("mtcars_predict.txt", sprintf("%.9g", predict(rfit)))
put("mtcars_tree.txt", capture.output(print(rfit, digits = 9)))
node <- rfit$where
agg <- sapply(sort(unique(node)), function(k) {
    y <- mt$mpg[node == k]
    sprintf("%d %.9g %.9g", length(y), sum(y), sum(y^2))
})
put("mtcars_leaves.txt", c(agg, sprintf("all %d %.9g %.9g", nrow(mt), sum(mt$mpg), sum(mt$mpg^2)),
                           sprintf("rms %.9g", sqrt(sum(residuals(rfit)^2) / 31))))
