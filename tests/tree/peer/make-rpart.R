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

# Fully grown trees for the split agreement of the tree growth: every node
# of the frame with its record count and split, and the leaf of every record.
grown <- rpart.control(minsplit = 2, minbucket = 1, cp = 0, maxcompete = 0, maxsurrogate = 0,
                       usesurrogate = 0, xval = 0)
splitLines <- function(fit, data) {
    f <- fit$frame
    nodes <- as.integer(rownames(f))
    k <- 0
    lines <- character(0)
    for (i in seq_len(nrow(f))) {
        v <- as.character(f$var[i])
        if (v == "<leaf>") {
            lines <- c(lines, sprintf("node %d %d leaf", nodes[i], f$n[i]))
            next
        }
        k <- k + 1
        s <- fit$splits[k, ]
        if (s["ncat"] < 2) {
            # ncat -1: values below the threshold go left; +1: at or above.
            lines <- c(lines, sprintf("node %d %d %s cont %.17g %d", nodes[i], f$n[i], v,
                                      s["index"], as.integer(s["ncat"])))
        } else {
            lev <- levels(data[[v]])
            dir <- fit$csplit[s["index"], seq_along(lev)]
            lines <- c(lines, sprintf("node %d %d %s cat %s", nodes[i], f$n[i], v,
                                      paste(lev[dir == 1], collapse = ",")))
        }
    }
    c(lines, paste("where", paste(nodes[fit$where], collapse = " ")))
}
for (case in c("iris", "diabetes", "breast_cancer", "credit_g")) {
    d <- read.csv(file.path("tests/tree", paste0(case, ".csv")), stringsAsFactors = TRUE)
    fit <- rpart(class ~ ., d, method = "class", parms = list(split = "gini"), control = grown)
    writeLines(c("# Rscript tests/tree/peer/make-rpart.R (rpart.control(minsplit = 2, minbucket = 1, cp = 0, maxcompete = 0, maxsurrogate = 0, usesurrogate = 0, xval = 0), gini)",
                 splitLines(fit, d)), file.path(out, paste0("rpart_", case, "_grown.txt")))
}
mtg <- rpart(mpg ~ ., mt, method = "anova", control = grown)
writeLines(c("# Rscript tests/tree/peer/make-rpart.R (rpart.control(minsplit = 2, minbucket = 1, cp = 0, maxcompete = 0, maxsurrogate = 0, usesurrogate = 0, xval = 0), anova)",
             splitLines(mtg, mt)), file.path(out, "rpart_mtcars_grown.txt"))
