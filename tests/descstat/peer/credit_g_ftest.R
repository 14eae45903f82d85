# R's F test of equal variances of credit-g's duration and age (Weka's
# credit-g data, as tests/tree/credit_g.csv holds them). Regenerate from the
# repository root with
#   Rscript tests/descstat/peer/credit_g_ftest.R > tests/descstat/peer/credit_g_ftest.expected
# The line: the F statistic and its two-sided probability.
d <- read.csv("tests/tree/credit_g.csv")
v <- var.test(d$duration, d$age)
cat(sprintf("%.17g", c(v$statistic, v$p.value)), "\n")
