# Writes the public data sets that the row-by-row functions' tests load, as
# CSV with a header and NA for a missing value:
#   Rscript tests/prep/data/make_rows_data.R
# (from the repository root). faithful gains a numbered column "ID", the time
# series airmiles and Nile become (year, value) rows, and mtcars keeps its
# row names as a column "name".
out <- "tests/prep/data"
f <- cbind(ID = seq_len(nrow(faithful)), faithful)
write.csv(f, file.path(out, "faithful.csv"), row.names = FALSE, na = "NA")
a <- data.frame(year = as.integer(time(airmiles)), miles = as.integer(airmiles))
write.csv(a, file.path(out, "airmiles.csv"), row.names = FALSE, na = "NA")
n <- data.frame(year = as.integer(time(Nile)), flow = as.integer(Nile))
write.csv(n, file.path(out, "Nile.csv"), row.names = FALSE, na = "NA")
cars <- cbind(name = rownames(mtcars), mtcars)
write.csv(cars, file.path(out, "mtcars.csv"), row.names = FALSE, na = "NA")
