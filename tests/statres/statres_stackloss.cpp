// Saves the linear-regression result of the stack-loss figures frozen from
// R (stackloss-figures.txt) through the result's setters, for
// check_stackloss.py to read back.
#include "stats/result/ZYRStatLinearRegressionResult.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

// Turns a text file of regression figures into a saved result: the first word of each line picks
// the setters that take the rest of it. Figures of single terms collect in a table and those of
// the variance analysis in a second object, and both go to the result after the last line. The
// terms line has to come before the term lines, since it sizes the table and fixes the index of
// each name. Lines with another first word, blank ones included, are passed over. The exit code is
// 2 for a wrong argument count, 1 when saving fails and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: statres_stackloss figures result\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    short rc = 0;
    ZYRStatLinearRegressionResult result(rc, argv[2], ZYR_USE_TRAINING);
    ZYRStatLinRegTable table;
    ZYRStatLinRegANOVA anova;
    std::vector<std::string> terms;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        // The classic locale reads a decimal point whatever the global locale is.
        s.imbue(std::locale::classic());
        std::string key;
        s >> key;
        if (key == "dependent") {
            std::string name;
            s >> name;
            result.setDependentVariableName(name.c_str());
        } else if (key == "terms") {
            std::string t;
            while (s >> t) {
                terms.push_back(t);
            }
            table.setSize(static_cast<long>(terms.size()));
        } else if (key == "rsquared" || key == "stderror") {
            double v = 0.0;
            s >> v;
            key == "rsquared" ? result.setRSquared(v) : result.setStandardError(v);
        } else if (key == "term") {
            std::string name;
            double coefficient, error, beta, f, p, mean;
            s >> name >> coefficient >> error >> beta >> f >> p >> mean;
            // The index is the name's place on the terms line, so term lines may come in any
            // order: after "terms a b c", the line for c fills index 2.
            long i = 0;
            while (i < static_cast<long>(terms.size()) && terms[i] != name) {
                ++i;
            }
            table.setIndependentVariableName(i, name.c_str());
            table.setRegressionCoefficient(i, coefficient);
            table.setStdError(i, error);
            table.setBetaCoefficient(i, beta);
            table.setFValue(i, f);
            table.setFProbability(i, p);
            table.setMean(i, mean);
            table.setNumericVariable(i, name.c_str(), 1);
        } else if (key == "constant") {
            double value, error;
            s >> value >> error;
            table.setConstant(value, error);
        } else if (key == "regression") {
            double df, ss, ms, f, p;
            s >> df >> ss >> ms >> f >> p;
            anova.setRegression(df, ss, ms, f, p);
        } else if (key == "residual") {
            double df, ss, ms;
            s >> df >> ss >> ms;
            anova.setResidual(df, ss, ms);
        } else if (key == "total") {
            double df, ss;
            s >> df >> ss;
            anova.setTotal(df, ss);
        }
    }
    result.setConfidenceLevel(0.95);
    result.set(&table);
    result.set(&anova);
    return result.save() == 0 ? 0 : 1;
}
