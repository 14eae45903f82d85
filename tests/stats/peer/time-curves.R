# Times R on the series that build/bench/zyrstats_curves_bench writes:
# decompose, the six lm fits on the transformed pairs, the cubic lm and
# acf(lag.max = 99). Run after the benchmark:
#   cd build/bench && ./zyrstats_curves_bench && Rscript ../../tests/stats/peer/time-curves.R
for (n in c(10000, 1000000)) {
    file <- file.path("zyrstats_bench_data", paste0("curve_", format(n, scientific = FALSE),
                                                    ".dat"))
    y <- scan(file, what = double(), quiet = TRUE)
    t <- seq_along(y)
    reps <- if (n < 1e6) 10 else 2
    time <- function(expr) system.time(for (i in 1:reps) expr)[["elapsed"]] / reps * 1000
    t_dec <- time(decompose(ts(y, frequency = 12), type = "multiplicative"))
    t_lm <- time({
        lm(y ~ t); lm(log(y) ~ t); lm(log(y) ~ log(t)); lm(y ~ I(1 / t))
        lm(I(1 / y) ~ t); lm(I(1 / y) ~ I(1 / t))
    })
    t_cubic <- time(lm(y ~ t + I(t^2) + I(t^3)))
    t_acf <- time(acf(y, lag.max = 99, plot = FALSE))
    cat(sprintf("%8d values: decompose %9.3f ms, six lm %9.3f ms, cubic lm %9.3f ms, acf %9.3f ms\n",
                n, t_dec, t_lm, t_cubic, t_acf))
}
