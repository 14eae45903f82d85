# Times R's lm with the terms of the regression benchmark (powers and
# factors) and predict(..., interval = "prediction") on the flat files that
# build/bench/zyrstats_regression_bench writes. Run after the benchmark:
#   cd build/bench && ./zyrstats_regression_bench && Rscript ../../tests/stats/peer/time-regression.R
# (the files are read from zyrstats_bench_data/ below the working directory).
for (records in c(10000, 100000, 1000000)) {
    file <- file.path("zyrstats_bench_data",
                      paste0("regression_", format(records, scientific = FALSE), ".dat"))
    lines <- readLines(file)
    df <- data.frame(Y = as.numeric(substr(lines, 1, 12)))
    for (j in 1:10) {
        df[[paste0("X", j)]] <- as.numeric(substr(lines, 12 * j + 1, 12 * (j + 1)))
    }
    df$C1 <- factor(substr(lines, 136, 136))
    df$C2 <- factor(substr(lines, 140, 140))
    x <- paste0("X", 1:10)
    linear <- as.formula(paste("Y ~", paste(c(x, "C1", "C2"), collapse = " + ")))
    cubic <- as.formula(paste("Y ~", paste(c(x, paste0("I(", x, "^2)"), paste0("I(", x, "^3)"),
                                             "C1", "C2"), collapse = " + ")))
    reps <- if (records < 1e6) 5 else 2
    for (degree in c(1, 3)) {
        f <- if (degree == 1) linear else cubic
        t_fit <- system.time(for (i in 1:reps) fit <- lm(f, data = df))[["elapsed"]] / reps
        t_pred <- system.time(for (i in 1:reps)
            p <- predict(fit, df, interval = "prediction"))[["elapsed"]] / reps
        cat(sprintf("lm degree %d %8d records: fit %10.1f ms, predict with intervals %10.1f ms\n",
                    degree, records, 1000 * t_fit, 1000 * t_pred))
    }
}
