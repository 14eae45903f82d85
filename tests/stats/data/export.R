# Exports R's public data sets as the fixed-width flat files of the
# statistics tests. Run from the repository root:
#   Rscript tests/stats/data/export.R
# Each record: a 20-character name, then 12 characters a numeric column,
# right-aligned; a missing value is written as NA, which the kernel's
# numeric fields read as missing.
out <- "tests/stats/data"
fmt <- function(v) ifelse(is.na(v), "NA", format(v, digits = 15, trim = TRUE))
export <- function(df, file) {
    lines <- sprintf("%-20s", substr(rownames(df), 1, 20))
    for (col in names(df)) {
        lines <- paste0(lines, sprintf("%12s", sapply(df[[col]], fmt)))
    }
    writeLines(lines, file.path(out, file))
}
export(USArrests, "usarrests.dat")
export(airquality[, c("Ozone", "Solar.R", "Wind", "Temp")], "airquality.dat")
export(mtcars, "mtcars.dat")
export(stackloss, "stackloss.dat")
export(cars, "cars.dat")
export(swiss, "swiss.dat")
# Univariate series, one value a record in time order, named by the period.
series <- function(x, column, file) {
    df <- data.frame(v = as.numeric(x))
    names(df) <- column
    rownames(df) <- as.character(seq_along(x))
    export(df, file)
}
series(AirPassengers, "Passengers", "airpassengers.dat")
series(LakeHuron, "Level", "lakehuron.dat")
