// BkpModelGenerator: the C export of back-propagation models. It restores
// the agent stored behind a prediction or classification result, lays out
// the import with the result's fields and writes, inside the kernel's C
// model frame, the field tables, the normalisation, the import, the forward
// pass with the stored weights and the decoding of the outputs. Every text
// taken from the data goes through the frame's escaping.
#include "mining/neural/BkpModelGenerator.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUReplaceFile.h"
#include "kernel/codegen/ZYRDGenCModel.h"
#include "kernel/codegen/ZYRDGenCProgram.h"
#include "kernel/codegen/ZYRDGenIdent.h"
#include "kernel/codegen/ZYRDGenStringExpr.h"
#include "kernel/codegen/ZYRDGenTypeIdent.h"
#include "kernel/codegen/ZYRDGenUtil.h"
#include "kernel/codegen/ZYRDGenVariable.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/results/ZYRDClassificationResult.h"
#include "kernel/results/ZYRDPredictionResult.h"
#include "mining/neural/BackPropNetwork.h"
#include "mining/neural/ZYRRAgent.h"
#include "mining/neural/ZYRRImport.h"
#include "mining/neural/ZYRRNormalizeDataFilter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <locale>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Passed as the component in the messages readModel raises for a result or agent it cannot use.
// The system message of writeFailure passes 0 instead.
constexpr ZYR_Component kKernel = 2;

// A C file that cannot be written: the line of the export on stderr, and
// the system's reason when it gave one.
void writeFailure(const char* file, int error) {
    std::cerr << "Cannot write to file " << file << std::endl;
    if (error != 0) {
        ZYRMsg::exception(-2, 0, 2355, file, std::strerror(error));
    }
}

// Decides a field's whole path through the export. Types 0 and 5 get a catvals table and are
// looked up with CatIndex; the other types go through NormNum. The tables, the helpers, the import
// and the input structure all ask this one function, so they must keep agreeing on it.
bool isCategoricalType(ZYR_FieldType t) {
    return t == 0 || t == 5;
}

// Builds a complete C string literal, with the escaping done before the quotes are put around it.
// A null text becomes the empty literal.
std::string quoted(const char* text) {
    return "\"" + ZYRDGenStringExpr::escapedText(text != nullptr ? text : "") + "\"";
}

// Formats a double as a C constant with 16 significant digits. The classic locale keeps the
// decimal separator a point whatever the global locale is; a comma would split the number in an
// initialiser list. 3 becomes "3.0", while "0.25" and "1e+20" already read as real constants and
// stay as they are.
std::string real(double v) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os.precision(16);
    os << v;
    std::string s = os.str();
    // A bare integer stays a real constant in C.
    if (s.find_first_of(".eE") == std::string::npos && s.find("inf") == std::string::npos &&
        s.find("nan") == std::string::npos) {
        s += ".0";
    }
    return s;
}

// One object serves one export. readModel fills the pointers, then write emits the C text from
// them, and the vectors are only appended to, so a second run on the same object would mix the
// fields of two models.
class BkpModelGenerator {
public:
    explicit BkpModelGenerator(int classification) : ivClassification(classification) {}

    short generateBkpModel(const char* resultFile, const char* cFile);

private:
    short readModel(const char* resultFile);
    void write(std::ostream& out);
    // Puts the common prefix before the name of a generated table or function: id("Import") gives
    // zyrModelImport. Definitions and calls both build their names here, so they cannot drift
    // apart.
    std::string id(const char* suffix) const { return ivPrefix + suffix; }
    void writeFieldTables(std::ostream& c);
    void writeNorm(std::ostream& c);
    void writeImport(std::ostream& c);
    void writeNetwork(std::ostream& c);
    void writeOutputs(std::ostream& c);

    int ivClassification;
    std::unique_ptr<ZYRDBasicDescrStatsResult> pivResult;
    std::unique_ptr<ZYRArray<ZYRNumericField*>> pivContinuous;
    std::unique_ptr<ZYRArray<ZYRField*>> pivDiscrete;
    // The order of this array is the order of everything derived from it: the numeric limits, the
    // catvals tables, ivMembers and the input units filled by the generated import.
    std::unique_ptr<ZYRArray<ZYRField*>> pivInputs;
    ZYRField* pivTarget = nullptr;
    std::unique_ptr<ZYRRAgent> pivAgent;
    ZYRRImport* pivImport = nullptr;
    BackPropNetwork* pivNet = nullptr;
    ZYR_OutlierTreatment ivTreatment = 0;
    // Runs parallel to pivInputs: entry i is the structure member of input i. write fills it
    // before writeImport indexes it.
    std::vector<std::string> ivMembers;
    std::string ivPrefix = "zyrModel";
    std::vector<ZYRRNormalizedFieldParams> ivLimits;
    // Number of real class labels, set by writeFieldTables. It is also the index of the extra
    // empty label that stands for an unrecognised class, which write uses in the apply function.
    long ivClassLabels = 0;
};

short BkpModelGenerator::readModel(const char* resultFile) {
    // The same stream is given first to the result's constructor and later to the agent's restore,
    // so it has to live through the whole method and the two reads must stay in this order.
    std::ifstream in;
    short rc = 0;
    const char* agentName = ivClassification ? "ClassificationAgent" : "ValuePredictionAgent";
    if (ivClassification) {
        pivResult = std::make_unique<ZYRDClassificationResult>(rc, resultFile, in);
    } else {
        pivResult = std::make_unique<ZYRDPredictionResult>(rc, resultFile, in);
    }
    if (rc < 0) {
        ZYRMsg::exception(-2, kKernel, 4405, resultFile);
        return -2;
    }
    pivContinuous = std::make_unique<ZYRArray<ZYRNumericField*>>(nullptr, 2);
    pivDiscrete = std::make_unique<ZYRArray<ZYRField*>>(nullptr, 2);
    const ZYRArray<ZYRNumericField*>* numeric = pivResult->getContinuousFields();
    const ZYRArray<long>* numericInd = pivResult->getContinuousIndicators();
    // Only fields with an indicator of 0 or more become inputs. Negative indicators mark other
    // roles, such as the target looked up below with -4 or -2. Without an indicator array no field
    // is taken.
    for (long i = 0; numeric != nullptr && i < numeric->numberOfElements(); ++i) {
        if (numericInd != nullptr && numericInd->get(i) >= 0) {
            pivContinuous->addAsLast(numeric->get(i));
        }
    }
    const ZYRArray<ZYRField*>* other = pivResult->getDiscreteFields();
    const ZYRArray<long>* otherInd = pivResult->getDiscreteIndicators();
    for (long i = 0; other != nullptr && i < other->numberOfElements(); ++i) {
        if (otherInd != nullptr && otherInd->get(i) >= 0) {
            pivDiscrete->addAsLast(other->get(i));
        }
    }
    pivInputs.reset(ZYRRAgent::concatContDiscr(pivContinuous.get(), pivDiscrete.get()));
    pivTarget = pivResult->findFieldByIndicator(ivClassification ? -4 : -2);
    pivAgent = std::make_unique<ZYRRAgent>(agentName);
    // Shared exit for a result that was read but whose target, agent, import or network does not
    // fit. It reports the agent and the file, and returns -2 so that callers can return its value
    // directly.
    auto refuse = [&]() {
        ZYRMsg::exception(-2, kKernel, 4002, "", agentName, resultFile);
        return static_cast<short>(-2);
    };
    if (pivTarget == nullptr || pivAgent->restore(in) != 1) {
        return refuse();
    }
    // The casts give null both when the agent has no object of that name and when the object is of
    // another class. One test below therefore covers both cases before anything is dereferenced.
    pivImport = dynamic_cast<ZYRRImport*>(pivAgent->getKQRObject("Import"));
    pivNet = dynamic_cast<BackPropNetwork*>(
        pivAgent->getKQRObject(ivClassification ? "ClassificationNetwork" : "PredictionNetwork"));
    if (pivImport == nullptr || pivNet == nullptr) {
        return refuse();
    }
    if (ivClassification) {
        pivImport->setInClassifier();
    }
    pivAgent->setInputOutputFields(pivInputs.get(), 1, pivTarget, 0);
    // The unit sizes compared below and the unit counts used by writeImport are asked for only
    // after the source fields have been set.
    pivImport->setSourceFields(pivInputs.get(), 1, pivTarget);
    // A network laid out for another import would read past its units.
    if (pivImport->getInputSize() != pivNet->NumInputs.value ||
        pivImport->getOutputSize() != pivNet->NumOutputs.value || pivNet->ivNumFeedback != 0) {
        return refuse();
    }
    // Used twice later: computeLimits receives it for each numeric field, and writeNorm uses it to
    // choose what the generated code does with a value outside the limits.
    ivTreatment = pivResult->getOutlierTreatment();
    return 0;
}

void BkpModelGenerator::writeFieldTables(std::ostream& c) {
    ZYRRNormalizeDataFilter limits(nullptr);
    std::vector<ZYRField*> numeric;
    for (long i = 0; i < pivInputs->numberOfElements(); ++i) {
        ZYRField* f = pivInputs->get(i);
        if (!isCategoricalType(f->getFieldType()) && f->isNumeric()) {
            numeric.push_back(f);
        }
    }
    // The target goes last, behind the numeric inputs. Its row then has the index ZYR_NFIELDS_NUM,
    // which is what the apply function passes to DenormNum. With three numeric inputs, rows 0 to 2
    // are the inputs and row 3 is the target.
    if (!ivClassification && pivTarget->isNumeric()) {
        numeric.push_back(pivTarget);
    }
    const long nNumeric = static_cast<long>(numeric.size()) - (ivClassification ? 0 : 1);
    c << "#define ZYR_NFIELDS_NUM " << nNumeric << "\n";
    // A classification without numeric inputs has no limits to hold: C
    // has no arrays of 0 entries, so the table is left out, as is the
    // normalisation that reads it.
    if (!numeric.empty()) {
        c << "struct { ZYRREAL inMin, inMean, inMax; } "
          << (ivClassification ? "zyr_numstats[ZYR_NFIELDS_NUM] ="
                               : "zyr_numstats[ZYR_NFIELDS_NUM+1] =  /* +1 entry for predicted */")
          << "\n{ ";
        for (size_t i = 0; i < numeric.size(); ++i) {
            ZYRRNormalizedFieldParams p(numeric[i]->castNumeric());
            // computeLimits gets the address of p, so it must run before the three limits are
            // printed: the table shows the values it leaves there.
            limits.computeLimits(ivTreatment, &p);
            ivLimits.push_back(p);
            c << (i > 0 ? ",\n  " : "") << " { " << real(p.minimum) << ", " << real(p.mean) << ", "
              << real(p.maximum) << " } \t/* " << ZYRDGenUtil::commentText(numeric[i]->getName())
              << " */";
        }
        c << "};\n";
    }
    long k = 0;
    for (long i = 0; i < pivInputs->numberOfElements(); ++i) {
        ZYRField* f = pivInputs->get(i);
        if (!isCategoricalType(f->getFieldType())) {
            continue;
        }
        // The array is released by the unique_ptr, but its strings are not, so the loop below
        // deletes each one after it has been written.
        std::unique_ptr<ZYRArray<char*>> values(f->getAllStringValues());
        const long n = values != nullptr ? values->numberOfElements() : 0;
        // k counts categorical fields only, so the numbers of ZYR_NVALS and catvals have no gaps.
        // writeImport counts the same way and must do so to reach the right table.
        c << "#define ZYR_NVALS" << k << " " << n << "\n";
        // A field without values still gets one entry, never read.
        c << "static const ZYRCHAR* const " << id("catvals") << k << "["
          << (n > 0 ? "ZYR_NVALS" : "1+ZYR_NVALS") << k << "] = /* "
          << ZYRDGenUtil::commentText(f->getName()) << " */\n";
        for (long v = 0; v < n; ++v) {
            c << (v == 0 ? "{ " : (v % 10 == 0 ? ",\n  " : ", ")) << quoted(values->get(v));
            delete[] values->get(v);
        }
        // With no values the loop has not opened the brace, so it is opened here around a single
        // 0. The dimension 1+ZYR_NVALS is then 1.
        c << (n == 0 ? "{ 0" : "") << " };\n";
        ++k;
    }
    if (ivClassification) {
        std::unique_ptr<ZYRArray<char*>> labels(ZYRRImport::classLabels(pivTarget));
        ivClassLabels = labels->numberOfElements();
        // One entry more than there are labels: with 3 labels the array has 4 entries, and index 3
        // is the empty text for an unrecognised class.
        c << "#define ZYR_NB_CLASS_LABELS " << ivClassLabels + 1 << "\n";
        // The result's classID is a ZYRCHAR*, which callers keep; the cast
        // lets C++ take the literals without a const conversion.
        c << "static ZYRCHAR* const " << id("catvals_class") << "[ZYR_NB_CLASS_LABELS] =\n";
        for (long v = 0; v < ivClassLabels; ++v) {
            c << (v == 0 ? "{ " : (v % 10 == 0 ? ",\n  " : ", ")) << "(ZYRCHAR*)"
              << quoted(labels->get(v));
            delete[] labels->get(v);
        }
        // Without labels the loop has written no opening brace, so this line supplies it;
        // otherwise a comma continues the list.
        c << (ivClassLabels == 0 ? "{ " : ", ")
          << "(ZYRCHAR*)\"\" }; /* last entry: class not recognised */\n";
    }
    // Equals the value to which NormNum maps a field's mean, and lies midway between the 0 and 1
    // of a two-valued category. A missing input thus leans to neither side.
    c << "#define ZYRR_MISSVAL_ACTIVATION 0.5\n";
}

void BkpModelGenerator::writeNorm(std::ostream& c) {
    // Each helper only where the import calls it: the compiler's
    // warnings about unused functions stay quiet.
    bool categorical = false, numeric = false;
    // The conditional expression yields one of the two flags itself, so each field sets exactly
    // one of them.
    for (long i = 0; i < pivInputs->numberOfElements(); ++i) {
        (isCategoricalType(pivInputs->get(i)->getFieldType()) ? categorical : numeric) = true;
    }
    if (categorical) {
        // The generated lookup returns the position of the value, -1 for one that is not in the
        // table and -2 for a null pointer. The import only tests for 0 or more, so both negative
        // results are handled alike there.
        c << "static int " << id("CatIndex")
          << "(const char* name, int n, const ZYRCHAR* const* values, const ZYRCHAR* s)\n{\n"
             "   int i;\n   (void)name;\n   if (s == 0) return -2;\n"
             "   for (i = 0; i < n; ++i) if (strcmp(values[i], s) == 0) return i;\n"
             "   return -1;\n}\n";
    }
    // Only values strictly outside the range are outliers, as in the
    // training's filter; a value on the minimum maps to 0.0.
    const bool missing = ivTreatment == 2;
    c << "/* outlier treatment " << ivTreatment << " */\n";
    if (numeric) {
        // The generated function is linear in two pieces that meet at the mean: minimum to 0.0,
        // mean to 0.5, maximum to 1.0. With limits 0, 20 and 100, a value of 10 gives 0.25 and 60
        // gives 0.75. The missing test comes first, so the marker is never taken for an outlier.
        // The tests for equal limits avoid a division by zero: where mean and minimum coincide,
        // the minimum itself gives 0.0.
        c << "static ZYRREAL " << id("NormNum") << "(int i, ZYRREAL val)\n{\n"
          << "   ZYRREAL l = zyr_numstats[i].inMin, m = zyr_numstats[i].inMean,"
             " u = zyr_numstats[i].inMax;\n"
          << "   if (val == ZYR_MISSING_REAL) return ZYRR_MISSVAL_ACTIVATION;\n"
          << "   if (val < l) return " << (missing ? "ZYRR_MISSVAL_ACTIVATION" : "0.0") << ";\n"
          << "   if (val > u) return " << (missing ? "ZYRR_MISSVAL_ACTIVATION" : "1.0") << ";\n"
          << "   if (val <= m) return 0.0 + (m == l ? val - l : 0.5 * (val - l) / (m - l));\n"
          << "   return 0.5 + (u == m ? val - m : 0.5 * (val - m) / (u - m));\n}\n";
    }
    if (!ivClassification) {
        // The way back uses another scale than the inputs: 0.1 stands for the minimum, 0.5 for the
        // mean and 0.9 for the maximum. With limits 0, 20 and 100, an output of 0.3 gives 10 and
        // 0.7 gives 60. Outputs beyond 0.1 or 0.9 are not clipped but extended along the line, so
        // 1.0 gives 120.
        c << "static ZYRREAL " << id("DenormNum") << "(int i, ZYRREAL val)\n{\n"
          << "   ZYRREAL l = zyr_numstats[i].inMin, m = zyr_numstats[i].inMean,"
             " u = zyr_numstats[i].inMax;\n"
          << "   if (val <= 0.5) return l + (val - 0.1) / (0.5 - 0.1) * (m - l);\n"
          << "   return m + (val - 0.5) / (0.9 - 0.5) * (u - m);\n}\n";
    }
    // This one array carries the data through the generated program: the import writes the input
    // units, calcOutputs the hidden and output units, and the decoding reads the output units. The
    // three must therefore run in that order.
    c << "static ZYRREAL activations[" << pivNet->Activations.size << "];\n\n";
}

void BkpModelGenerator::writeImport(std::ostream& c) {
    // The array is static and keeps the values of the previous record, so the import clears it
    // first. A category that sets no unit relies on this. The cast to void keeps indexValue used
    // in a model without categorical inputs.
    c << "static void " << id("Import") << "(struct ZYRModelInput* input)\n{\n"
      << "   int indexValue, i;\n   (void)indexValue;\n"
      << "   for (i = 0; i < " << pivNet->Activations.size << "; ++i) activations[i] = 0;\n";
    // Three counters run side by side: p is the next input unit, j the next row of zyr_numstats
    // and k the next catvals table. p can advance by more than one for a categorical field, the
    // other two go up by one.
    long p = 0, j = 0, k = 0;
    const std::vector<long>& units = pivImport->getUnitCounts();
    for (long i = 0; i < pivInputs->numberOfElements(); ++i) {
        ZYRField* f = pivInputs->get(i);
        const std::string& member = ivMembers[static_cast<size_t>(i)];
        if (!isCategoricalType(f->getFieldType())) {
            c << "   activations[" << p << "] = " << id("NormNum") << "(" << j << ", input->"
              << member << ");\n";
            ++p;
            ++j;
            continue;
        }
        const long v = units[static_cast<size_t>(i)];
        c << "   indexValue = " << id("CatIndex") << "(" << quoted(f->getName()) << ", ZYR_NVALS"
          << k << ", " << id("catvals") << k << ", input->" << member << ");\n";
        // More than two values take one unit each, in reverse order. With v = 3 and p = 4, index 0
        // sets unit 6 and index 2 sets unit 4. An unknown or missing value leaves all three units
        // at 0.
        if (v > 2) {
            c << "   if (indexValue >= 0) activations[" << p << " + " << v - 1
              << " - indexValue] = 1.0;\n";
            p += v;
        } else {
            // Up to two values share one unit that holds the index itself, 0 or 1. Here 0 is a
            // valid value, so an unknown one has to be written as the missing activation.
            c << "   if (indexValue >= 0) activations[" << p << "] = indexValue;\n"
              << "   else activations[" << p << "] = ZYRR_MISSVAL_ACTIVATION;\n";
            ++p;
        }
        ++k;
    }
    c << "}\n";
}

void BkpModelGenerator::writeNetwork(std::ostream& c) {
    c << "\n\n";
    // An empty buffer is skipped unless always is set, in which case one 0.0 is written because C
    // has no empty arrays. weights4 and threshold are set so, since the generated code names them
    // for every number of layers.
    auto table = [&](const char* name, const KQRFloatBuffer& b, bool always) {
        if (b.size == 0 && !always) {
            return;
        }
        c << "static ZYRREAL " << name << "[" << (b.size > 0 ? b.size : 1) << "] = {";
        for (long i = 0; i < b.size; ++i) {
            c << (i % 4 == 0 ? "\n  " : " ") << real(b.values[i]) << (i + 1 < b.size ? "," : "");
        }
        c << (b.size == 0 ? "0.0" : "") << "\n};\n";
    };
    table("weights1", pivNet->Weights1, false);
    table("weights2", pivNet->Weights2, false);
    table("weights3", pivNet->Weights3, false);
    table("weights4", pivNet->Weights4, true);
    table("threshold", pivNet->Threshold, true);
    c << "static ZYRREAL LogisticActivation(ZYRREAL Net)\n{\n"
         "   if (Net > 23) return 1.0;\n"
         "   if (Net > -23) return 1.0 / (1.0 + exp(-Net));\n"
         "   return 0.0;\n}\n"
         "#define Fwd_Prop(L1, L2, L3, M) \\\n"
         "   for (W = 0, N = (L2); N < (L3); ++N) { \\\n"
         "      Net = threshold[N]; \\\n"
         "      for (I = (L1); I < (L2); ++I) Net += activations[I] * weights##M[W++]; \\\n"
         "      activations[N] = LogisticActivation(Net); }\n"
         "static void calcOutputs(void)\n{\n   int N, W, I;\n   ZYRREAL Net;\n";
    // The layers lie one after another in the activations, so the first unit of a layer is also
    // the end of the one before it. T closes the output layer.
    const long s1 = pivNet->ivFirstHidden1, s2 = pivNet->ivFirstHidden2,
               s3 = pivNet->ivFirstHidden3, o = pivNet->ivFirstOutput, T = pivNet->NumUnits.value;
    // The step into the output layer takes weights4 whatever the number of hidden layers, and
    // steps between earlier layers count up from weights1. One hidden layer thus uses tables 1 and
    // 4, two use 1, 2 and 4. Each step reads activations of the step before, so the order is
    // fixed.
    switch (pivNet->NumHidLayers.value) {
    case 0:
        c << "   Fwd_Prop(0, " << o << ", " << T << ", 4);\n";
        break;
    case 1:
        c << "   Fwd_Prop(0, " << s1 << ", " << o << ", 1);\n   Fwd_Prop(" << s1 << ", " << o
          << ", " << T << ", 4);\n";
        break;
    case 2:
        c << "   Fwd_Prop(0, " << s1 << ", " << s2 << ", 1);\n   Fwd_Prop(" << s1 << ", " << s2
          << ", " << o << ", 2);\n   Fwd_Prop(" << s2 << ", " << o << ", " << T << ", 4);\n";
        break;
    default:
        c << "   Fwd_Prop(0, " << s1 << ", " << s2 << ", 1);\n   Fwd_Prop(" << s1 << ", " << s2
          << ", " << s3 << ", 2);\n   Fwd_Prop(" << s2 << ", " << s3 << ", " << o
          << ", 3);\n   Fwd_Prop(" << s3 << ", " << o << ", " << T << ", 4);\n";
        break;
    }
    c << "}\n";
}

void BkpModelGenerator::writeOutputs(std::ostream& c) {
    const long o = pivNet->ivFirstOutput, T = pivNet->NumUnits.value;
    if (!ivClassification) {
        c << "static ZYRREAL SingleOutput;\n"
          << "static void " << id("NetPredictValue") << "(void)\n{\n   SingleOutput = activations["
          << o << "];\n}\n";
        return;
    }
    // The search starts at -1.0, below any logistic output, so the first unit always becomes the
    // best. The comparison is strict: of equal outputs the first stays best and the next one
    // counts as second. Outputs of 0.9 and 0.3 give a confidence of 0.9 - 0.2 = 0.7. The class
    // counts as recognised only above 1 minus the tolerance: with a tolerance of 0.2, a best
    // output of 0.8 or less is unknown.
    c << "static ZYRREAL avUnknown, avConfidence, ivBestClassIndex;\n"
      << "static void " << id("NetPredictClass") << "(void)\n{\n"
      << "   ZYRREAL onThreshold = " << real(1.0 - pivNet->Tolerance.value) << ";\n"
      << "   ZYRREAL ivBestClassActivation = -1.0, secondBestOut = -1.0;\n   int i;\n"
      << "   ivBestClassIndex = -1;\n"
      << "   for (i = " << o << "; i < " << T << "; ++i) {\n"
      << "      if (activations[i] > ivBestClassActivation) {\n"
      << "         secondBestOut = ivBestClassActivation;\n"
      << "         ivBestClassActivation = activations[i];\n"
      << "         ivBestClassIndex = i - " << o << ";\n"
      << "      } else if (activations[i] > secondBestOut) {\n"
      << "         secondBestOut = activations[i];\n      }\n   }\n"
      << "   avConfidence = ivBestClassActivation - secondBestOut*2/3.0;\n"
      << "   avUnknown = ivBestClassActivation > onThreshold ? 0 : 1;\n}\n";
}

void BkpModelGenerator::write(std::ostream& out) {
    ZYRDGenCProgram program(out);
    ZYRDGenCModel model(program);
    const char* name = pivResult->getName();
    model.setName(name != nullptr && *name != '\0' ? name : "User's ModelName");
    // Member names of the input structure: the data's names made into
    // identifiers, made unique by a number where two would coincide.
    std::set<std::string> used;
    for (long i = 0; i < pivInputs->numberOfElements(); ++i) {
        ZYRField* f = pivInputs->get(i);
        std::string member = ZYRDGenIdent::makeId(f->getName()).c_str();
        if (used.count(member) != 0) {
            // Numbering starts at 2 and goes on until the name is free. Three fields that all
            // become A_B get A_B, A_B_2 and A_B_3; a later field whose own identifier is A_B_2
            // becomes A_B_2_2.
            int n = 2;
            while (used.count(member + "_" + std::to_string(n)) != 0) {
                ++n;
            }
            member += "_" + std::to_string(n);
        }
        used.insert(member);
        ivMembers.push_back(member);
        const ZYR_TYP type =
            !isCategoricalType(f->getFieldType()) && f->isNumeric() ? ZYR_TYP_REAL : ZYR_TYP_STRING;
        // A name whose identifier another field has already taken is given
        // under its numbered identifier.
        const bool renamed = member != ZYRDGenIdent::makeId(f->getName()).c_str();
        model.addInputField(ZYRDGenVariable(ZYRDGenTypeIdent(type),
                                            ZYRDGenIdent(renamed ? member.c_str() : f->getName())));
    }
    model.setModelType(static_cast<ZYRDGenModelType>(ivClassification ? 3 : 4));
    model.beginCode(1);
    // The sections are collected in the order in which C needs them: tables before the functions
    // that read them, and activations before the import. writeFieldTables must also run before the
    // apply function is built below, because it sets ivClassLabels. The classic locale keeps digit
    // grouping out of the integers.
    std::ostringstream code;
    code.imbue(std::locale::classic());
    writeFieldTables(code);
    writeNorm(code);
    writeImport(code);
    writeNetwork(code);
    writeOutputs(code);
    program << code.str().c_str();
    model.writeApplyFuncBegin();
    std::ostringstream body;
    if (!ivClassification) {
        body << id("Import") << "(pf);\ncalcOutputs();\n"
             << id("NetPredictValue") << "();\n"
             << "res->predictedValue = " << id("DenormNum") << "(ZYR_NFIELDS_NUM, SingleOutput);\n"
             << "res->lowerQuantileLabel = -1; /* not computed in this version */\n"
             << "res->upperQuantileLabel = -1; /* not computed in this version */\n";
    } else {
        body << "int iPredLabel;\n"
             << id("Import") << "(pf);\ncalcOutputs();\n"
             << id("NetPredictClass") << "();\n"
             << "iPredLabel = -1;\n"
             << "if (avUnknown) iPredLabel = " << ivClassLabels << ";\n"
             << "else iPredLabel = " << ivClassLabels << " - ((int)ivBestClassIndex + 1);\n"
             << "res->classID = " << id("catvals_class") << "[iPredLabel];\n"
             << "res->confidence = avConfidence;\n";
    }
    body << "return 0;\n";
    program << body.str().c_str();
    program.writeFuncEnd();
    model.endCode();
}

short BkpModelGenerator::generateBkpModel(const char* resultFile, const char* cFile) {
    // A null name is replaced by an empty one, because both the file handling and the failure
    // message use it as text.
    const char* name = cFile != nullptr ? cFile : "";
    // A plain file (or a new one) is written beside itself and replaced when
    // the code is complete: a model that cannot be read or a failed write
    // leaves the earlier file whole. A pipe or a device is written in place.
    ZYRUReplaceFile replace;
    std::ofstream out;
    if (replace.beginOrInPlace(name, out, ZYRUReplaceFile::KeepPresentMode) != 0) {
        writeFailure(name, errno);
        return -2;
    }
    out.imbue(std::locale::classic());
    out.precision(16);
    // write dereferences the result, the import and the network without testing them, so it may
    // run only after readModel has returned 0.
    const short rc = readModel(resultFile);
    if (rc < 0) {
        return rc;
    }
    write(out);
    // Success is reported only after finish has accepted the stream. errno is read at once, before
    // another call can change it.
    if (replace.finish(out) != 0) {
        writeFailure(name, errno);
        return -2;
    }
    return 0;
}

} // namespace

short zyrGenerateBkpPredModel(const char* resultFile, const char* cFile) {
    BkpModelGenerator generator(0);
    return generator.generateBkpModel(resultFile, cFile);
}

short zyrGenerateBkpClassModel(const char* resultFile, const char* cFile) {
    BkpModelGenerator generator(1);
    return generator.generateBkpModel(resultFile, cFile);
}
