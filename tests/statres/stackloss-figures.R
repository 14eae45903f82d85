# Made the fixture with:
#   Rscript tests/statres/stackloss-figures.R > tests/statres/stackloss-figures.txt
# (R 4.2). Figures of the linear regression of stack.loss on the three other
# variables of R's stackloss data set, as the regression result stores them:
# one "name value..." line each, values with 17 significant digits.
fit <- lm(stack.loss ~ ., data = stackloss)
s <- summary(fit)
a <- anova(fit)
terms <- c("Air.Flow", "Water.Temp", "Acid.Conc.")
y <- stackloss$stack.loss
f <- function(v) paste(sprintf("%.17g", v), collapse = " ")
cat("dependent stack.loss\n")
cat("terms", terms, "\n")
cat("rsquared", f(s$r.squared), "\n")
cat("stderror", f(s$sigma), "\n")
for (t in terms) {
  co <- s$coefficients[t, ]
  beta <- co[["Estimate"]] * sd(stackloss[[t]]) / sd(y)
  cat("term", t, f(c(co[["Estimate"]], co[["Std. Error"]], beta, co[["t value"]]^2,
                     co[["Pr(>|t|)"]], mean(stackloss[[t]]))), "\n")
}
ic <- s$coefficients["(Intercept)", ]
cat("constant", f(c(ic[["Estimate"]], ic[["Std. Error"]])), "\n")
fs <- s$fstatistic
ssr <- sum(a[terms, "Sum Sq"])
sse <- a["Residuals", "Sum Sq"]
cat("regression", f(c(fs[["numdf"]], ssr, ssr / fs[["numdf"]], fs[["value"]],
                      pf(fs[["value"]], fs[["numdf"]], fs[["dendf"]], lower.tail = FALSE))), "\n")
cat("residual", f(c(fs[["dendf"]], sse, sse / fs[["dendf"]])), "\n")
cat("total", f(c(fs[["numdf"]] + fs[["dendf"]], ssr + sse)), "\n")
