# Writes the public data sets that the executor's tests load, as CSV with
# a header and NA for a missing value:
#   Rscript tests/prep/data/make_data.R
# (from the repository root). mtcars keeps its row names as a column "name".
out <- "tests/prep/data"
write.csv(airquality, file.path(out, "airquality.csv"), row.names = FALSE, na = "NA")
write.csv(iris, file.path(out, "iris.csv"), row.names = FALSE, na = "NA")
cars <- cbind(name = rownames(mtcars), mtcars)
write.csv(cars, file.path(out, "mtcars.csv"), row.names = FALSE, na = "NA")
# CO2 with its factors as text; Plant is the key of the settings' join.
write.csv(as.data.frame(lapply(CO2, function(x) if (is.factor(x)) as.character(x) else x)),
          file.path(out, "CO2.csv"), row.names = FALSE, na = "NA")
