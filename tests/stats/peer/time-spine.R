# Times R's cor and prcomp(X, scale. = TRUE) with scores on the flat files
# that build/bench/zyrstats_spine_bench writes. Run after the benchmark:
#   cd build/bench && ./zyrstats_spine_bench && Rscript ../../tests/stats/peer/time-spine.R
# (the files are read from zyrstats_bench_data/ below the working directory).
for (records in c(10000, 100000, 1000000)) {
    file <- file.path("zyrstats_bench_data", paste0("bench_", format(records, scientific = FALSE),
                                                    ".dat"))
    # The 12-character columns always hold a blank before the number.
    X <- matrix(scan(file, what = double(), quiet = TRUE), ncol = 8, byrow = TRUE)
    reps <- if (records < 1e6) 10 else 3
    t_cor <- system.time(for (i in 1:reps) cor(X))[["elapsed"]] / reps
    cat(sprintf("cor        %8d records: %10.3f ms\n", records, 1000 * t_cor))
    if (records >= 100000) {
        t_pca <- system.time(for (i in 1:reps) {
            p <- prcomp(X, scale. = TRUE)
            s <- p$x / sqrt(nrow(X) - 1)
        })[["elapsed"]] / reps
        cat(sprintf("prcomp     %8d records: %10.3f ms\n", records, 1000 * t_pca))
    }
}
