// Applying a stored tree to the run's data: the run's fields and files from
// the parameter classes, the reading of a record into its vector, the
// classification of every record and the output records.
#include "mining/tree/apply/TreeApply.h"
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/data/DataVector.h"
#include "mining/tree/data/FieldInfo.h"
#include "mining/tree/model/TreeClassifier.h"
#include "mining/tree/program/TreeProgram.h"
#include "mining/tree/program/TreeRun.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/base/ZYRUReplaceFile.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRHashTable.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYRFilePipeDataCursor.h"
#include "kernel/input/ZYROutputCursor.h"
#include "kernel/params/ZYRClassificationParameters.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "kernel/params/ZYRTreeClassifParameters.h"
#include "kernel/results/ZYRDClassificationResult.h"
#include "mining/parallel/ParAlg.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zyr::tree {

// Position i here is also feature i and value i of a record; the target, when there is one, comes
// right after the last input field. The pointers come from the data cursor, and releaseRunObjects
// does not delete them.
std::vector<ZYRField*> InputFields;
ZYRField* ClassField = nullptr;
std::vector<ZYRField*> OutputFields;
ZYROutputCursor* OutputCursor = nullptr;
std::string OutputClassFieldName;
std::string ConfValueFieldName;
ZYRDataSourceInput* DataCursor = nullptr;
std::ifstream InFile;
std::fstream TmpOutFile;
std::string TmpOutFileName;
std::fstream OutFile;
// Made by createTestResult and deleted by releaseRunObjects. It stays null for regression, so its
// users test it first.
ZYRDClassificationResult* TestResult = nullptr;

namespace {

ZYRArray<ZYRField*>* OutputCursorFields = nullptr;
// This field and ConfValueField are created by initializeOutputCursor; the other fields of the
// output record come from the data cursor.
ZYRField* OutputClassField = nullptr;
ZYRNumericField* ConfValueField = nullptr;

// A null list gives no fields. One unknown name ends the run, so the result has one field for each
// name, in the order of the names.
std::vector<ZYRField*> fieldsNamed(ZYRArray<char*>* names) {
    std::vector<ZYRField*> out;
    if (names == nullptr) {
        return out;
    }
    for (long i = 0; i < names->numberOfElements(); ++i) {
        ZYRField* f = nullptr;
        if (DataCursor->getField(names->get(i), f) == 0 || f == nullptr) {
            // A training run has no stored tree yet: the field is the user's.
            if (ZYRClassificationParameters::cvUseMode == 0) {
                treeMessage(-2, 8407, names->get(i));
            } else {
                treeMessage(-2, 8405, names->get(i), "1");
            }
            ZYRLAbort(-2);
        }
        out.push_back(f);
    }
    return out;
}

std::string rtrim(std::string s) {
    size_t e = s.find_last_not_of(' ');
    // A string of blanks only gives npos and becomes empty; "ab" followed by blanks is cut from
    // position 2.
    s.erase(e == std::string::npos ? 0 : e + 1);
    return s;
}

} // namespace

// Turns the parameter classes into the state that the rest of the run works from. The mode is
// settled before the features are built, because NumFields depends on it: with 4 input fields it
// is 5 when there is a class field, which is then feature 4, and it is 4 in mode 2.
int TreeClassifier::parseParamFile() {
    DataCursor = ZYRMiningParameters::getDataCursor();
    // A task that cannot open its input (its partition missing) tells the
    // others, so that each one says why the job stops before it ends.
    short opened = DataCursor == nullptr || DataCursor->open() != 0 ? -2 : 0;
    // A task has to get here even when its cursor is null, because the status is agreed among all
    // tasks.
    if (ZYRDMPI::agreeStatus(opened) < 0) {
        ZYRLAbort(-2);
    }
    InputFields = fieldsNamed(ZYRClassificationParameters::pcvInputFields);
    numAtts = static_cast<int>(InputFields.size());
    OutputFields = fieldsNamed(ZYRClassificationParameters::pcvOutputFields);
    OutputClassFieldName = ZYRClassificationParameters::pcvClassOutputField != nullptr
                               ? ZYRClassificationParameters::pcvClassOutputField
                               : "";
    ConfValueFieldName = ZYRClassificationParameters::pcvClassStrengthField != nullptr
                             ? ZYRClassificationParameters::pcvClassStrengthField
                             : "";
    OutputCursor = ZYRMiningParameters::pcvOutputCursor;
    TreeType = static_cast<int>(ZYRTreeClassifParameters::cvTreeType);
    if (TreeType == 0) {
        TreeName = "ZYRSLIQLABEL___  pruned.tree";
        DistrName = "ZYRSLIQLABEL___ pruned.tree.distr";
    } else if (TreeType == 1) {
        TreeName = "ZYRSLIQLABEL___ unpruned.tree";
        DistrName = "ZYRSLIQLABEL___ unpruned.tree.distr";
    } else {
        treeMessage(-2, 8409, TreeName.c_str());
        ZYRLAbort(-2);
    }
    GenDistr = ZYRTreeClassifParameters::cvProdDistributions != 0 ? 1 : 0;
    UseMode = static_cast<int>(ZYRClassificationParameters::cvUseMode);
    // Mode 0 grows a tree, mode 1 applies a stored one to records whose class is known and can be
    // compared, and mode 2 applies it without a class. Only the first two need the class field.
    if (UseMode == 0 || UseMode == 1) {
        ZYRField* f = nullptr;
        const char* name = ZYRClassificationParameters::pcvClassField;
        if (name == nullptr || DataCursor->getField(name, f) == 0 || f == nullptr) {
            treeMessage(-2, 8450);
            ZYRLAbort(-2);
        }
        ClassField = f;
        LabelPresent = 1;
        NumFields = numAtts + 1;
        if (UseMode == 0) {
            UnprunedTree = ZYRTreeClassifParameters::cvProdUnprunedTree != 0 ? 1 : 0;
            GenerateTree = 1;
            PruneTree = 0;
            ApplyTree = 0;
        } else {
            ApplyTree = 1;
            GenerateTree = 0;
            PruneTree = 0;
            openInFile(InFileName, InFile);
        }
    } else if (UseMode == 2) {
        PruneTree = 0;
        LabelPresent = 0;
        GenDistr = 0;
        ApplyTree = 1;
        GenerateTree = 0;
        ClassField = nullptr;
        NumFields = numAtts;
        openInFile(InFileName, InFile);
        // A file that lacks the wanted tree is refused here, before any output file is opened.
        if (findFilePosition(InFile, TreeName) == 0) {
            treeMessage(-2, 8403, TreeName.c_str(), InFileName.c_str());
            ZYRLAbort(-2);
        }
    }
    OutFileName = ZYRClassificationParameters::pcvResultFile != nullptr
                      ? ZYRClassificationParameters::pcvResultFile
                      : "";
    // Made exclusive and private; removed at exit and on an end signal.
    char* tmp =
        ZYRUFile::newTempDirFileName(WorkSpace.empty() ? nullptr : WorkSpace.c_str(), "SLIQ");
    if (tmp == nullptr) {
        treeMessage(-2, 8511, "3");
        return 2;
    }
    TmpOutFileName = tmp;
    // newTempDirFileName hands over an array that has to be freed here; the run keeps the copy in
    // TmpOutFileName.
    delete[] tmp;
    ZYRUFile::onTriggerRemove(TmpOutFileName.c_str(), 1);
    // Task 0 writes the result of the job; with per-task output files
    // (-paraOut) no result file is written.
    if (ParAlg::_myrank == 0) {
        std::ostream* tmpStream = nullptr;
        openOutFile(TmpOutFileName, TmpOutFile, tmpStream);
        if (writesResult()) {
            openResultFile(OutFile, output_stream);
        } else {
            std::cerr << "The tree program writes per-task output files and no result file.\n";
        }
    }

    std::vector<const ZYRGeneralField*> in(InputFields.begin(), InputFields.end());
    features = new Array<Feature*>(nullptr, NumFields > 0 ? NumFields : 1);
    getFieldInfo(in, ClassField, *features);
    return 0;
}

// Returns 1 when the record must be dropped, else 0. A field that does not drop the record ends
// either with a value and flag 1, or with flag 0 for a value that is missing or unknown.
// validFlags may be null when the caller does not need the flags.
int DataVector::read(int fieldCount, int keep, Array<Feature*>* features, int* validFlags) {
    if (keep == 0 || fieldCount == 0) {
        return 0;
    }
    for (int i = 0; i < fieldCount; ++i) {
        ZYRField* field = i < static_cast<int>(InputFields.size())
                              ? InputFields[static_cast<std::size_t>(i)]
                              : ClassField;
        Feature* f = (*features)[i];
        // A numeric value is judged by the value kept, never by its text,
        // whose six digits may lie inside the single-precision range when
        // the value does not.
        bool invalidNumber = false;
        if (f->type == FtrContinuous) {
            if (auto* number = dynamic_cast<ZYRNumericField*>(field)) {
                double v = number->getRealValue();
                if (number->hasValidValue() != 0) {
                    // A number in range is stored directly and skips the text below. One out of
                    // range sets invalidNumber, so that its text cannot make it valid again.
                    if (f->validNumber(v) != 0) {
                        values[i] = static_cast<float>(v);
                        if (validFlags != nullptr) {
                            validFlags[i] = 1;
                        }
                        continue;
                    }
                    invalidNumber = true;
                }
            }
        }
        const char* text = nullptr;
        bool present = field != nullptr && field->getStringValue(text) != 0 && text != nullptr;
        std::string value = present ? std::string(text).substr(0, 1998) : std::string();
        if (present && (invalidNumber || f->valid(value) == 0)) {
            present = false;
        }
        int flag = 1;
        if (!present) {
            // A record without a target can neither grow a tree nor be compared with a prediction,
            // so it is dropped in any mode.
            if (f->type == FtrClassification || f->type == FtrRegression) {
                return 1;
            }
            if (f->type == FtrCategorical) {
                // A missing category gets no flag here: it becomes a text of two quote characters
                // and is coded below like other values, so growth can give it a category of its
                // own. When a tree is applied, it is unknown unless that category is already
                // there.
                value = "\"\"";
            } else if (UseMode == 0 && CurrentState == 0) {
                // Training records for growth: drop the record, or take 0.0
                // as a usable value.
                if (std::getenv("ZYR_MISS_VAL_X_ROW") != nullptr) {
                    return 1;
                }
                values[i] = 0.0;
                if (validFlags != nullptr) {
                    validFlags[i] = std::getenv("ZYR_MISS_VAL_X_COL") != nullptr ? 0 : 1;
                }
                continue;
            } else {
                // Outside growth the 0.0 only fills the place; flag 0 marks the value as missing.
                values[i] = 0.0;
                if (validFlags != nullptr) {
                    validFlags[i] = 0;
                }
                continue;
            }
        }
        // A regression target is coded like a category when Classification is set; otherwise its
        // number is used.
        bool coded = f->type == FtrCategorical || f->type == FtrClassification ||
                     (f->type == FtrRegression && Classification != 0);
        if (!coded && f->type == FtrRegression) {
            // The target keeps its double value; one that is no finite
            // number would spoil every sum of the tree: the record is
            // dropped, as one without a target is.
            double v = field->getRealValue();
            if (!std::isfinite(v)) {
                return 1;
            }
            values[i] = v;
        } else if (!coded) {
            values[i] = static_cast<float>(field->getRealValue());
        } else {
            // Without this, a value padded with blanks would get another code than the same value
            // without them.
            value = rtrim(value);
            if (value.find_first_of("\r\n") != std::string::npos) {
                // A line break would make the tree file unreadable.
                treeMessage(-2, 8517, f->name.c_str());
                ZYRLAbort(-2);
            }
            auto* c = dynamic_cast<CategFtr*>(f);
            // When a tree is applied, its attributes keep the categories they have; only the class
            // may get new codes, so that records of an unknown class can still be compared with
            // the prediction.
            bool mayAdd = ApplyTree == 0 || f->type == FtrClassification;
            int code = c != nullptr ? c->values.convert(value.c_str(), mayAdd ? 0 : 1) : -1;
            // values[i] is not written for an unknown category; flag 0 alone stands for it.
            if (c == nullptr || code < 0 || code >= c->size()) {
                flag = 0;
            } else {
                values[i] = static_cast<float>(code);
                // Codes from NumClasses on are classes that the tree does not know: with 3 classes
                // the first new one gets code 3 and has to become label 3 of the test result.
                if (f->type == FtrClassification && ApplyTree != 0 && code >= NumClasses) {
                    AddNewClassLabel(value.c_str());
                }
            }
        }
        if (validFlags != nullptr) {
            validFlags[i] = flag;
        }
    }
    return 0;
}

// Does nothing without an output cursor. The output record consists of the fields passed through,
// then the predicted value, then the confidence if a name was given for it; regression has no
// confidence.
void TreeClassifier::initializeOutputCursor() {
    if (OutputCursor == nullptr) {
        return;
    }
    OutputCursorFields = new ZYRArray<ZYRField*>(nullptr, 4);
    for (ZYRField* f : OutputFields) {
        OutputCursorFields->addAsLast(f);
    }
    // The configured name comes first, then that of the class field, then a fixed text for data
    // without a class.
    std::string name = !OutputClassFieldName.empty() ? OutputClassFieldName
                       : ClassField != nullptr       ? ClassField->getName()
                                                     : "Class Label";
    if (Regression == 0) {
        auto* cls = dynamic_cast<CategFtr*>((*features)[numAtts]);
        // The longest class value and one more.
        long width = cls != nullptr ? cls->values.maxSize() : 1;
        OutputClassField = new ZYRCategoricalField(name.c_str(), width, ZYR_FT_CATEGORICAL);
    } else {
        OutputClassField = new ZYRNumericField(name.c_str(), 32, ZYR_FT_NUMERIC);
    }
    OutputCursorFields->addAsLast(OutputClassField);
    WriteConfValue = 0;
    if (Regression == 0 && !ConfValueFieldName.empty()) {
        WriteConfValue = 1;
        ConfValueField = new ZYRNumericField(ConfValueFieldName.c_str(), 10, ZYR_FT_CONTINUOUS);
        OutputCursorFields->addAsLast(ConfValueField);
    }
    // A task whose output does not open ends the job with the others, each
    // with its own message.
    ZYRLAgreedStep([&] {
        if (OutputCursor->initRecord(OutputCursorFields) < 0 || OutputCursor->open(0) < 0) {
            ZYRLAbort(-2);
        }
    });
}

// Runs the records through the tree and returns the mean of what root->classify gives, taken over
// all tasks in a parallel run. Records that read drops are neither counted nor written, so the
// output can have fewer records than the input.
double TreeClassifier::classifyData(int apply) {
    // One place more than there are fields, so that the vectors are not empty even without any
    // field.
    std::vector<double> values(static_cast<std::size_t>(NumFields + 1), 0.0);
    std::vector<int> valid(static_cast<std::size_t>(NumFields + 1), 1);
    DataVector record(values.data());
    // parseParamFile has already opened the cursor and it may have been read since; this pass
    // begins with a fresh open.
    if (DataCursor->getState() != 3) {
        DataCursor->close();
    }
    initializeOutputCursor();
    if (DataCursor->open() != 0) {
        ZYRLAbort(-2);
    }
    ZYRMsg::updateStatusPhase(8634, 0, 0.0);
    // Has to come before the first read: read reports new classes to TestResult, which must by
    // then hold the known ones, so that the positions of the labels match the codes.
    createTestResult();
    CategFtr* classes = Regression == 0 ? dynamic_cast<CategFtr*>((*features)[numAtts]) : nullptr;
    double sum = 0.0;
    long count = 0;
    bool writeFailed = false;
    while (DataCursor->getNextRecord() == 1) {
        std::fill(valid.begin(), valid.end(), 1);
        if (record.read(NumFields, 1, features, valid.data()) != 0) {
            continue;
        }
        double predicted = 0.0;
        float confidence = 1.0f;
        // classify hands back predicted and confidence through its arguments. For classes
        // predicted is a code, which is turned into its text below; for regression it is the value
        // itself.
        sum +=
            root->classify(numAtts, &record, features, apply, valid.data(), predicted, confidence);
        ++count;
        if (TestResult != nullptr && LabelPresent != 0 && Regression == 0) {
            long actual = static_cast<long>(values[static_cast<std::size_t>(numAtts)]);
            // Classes the stored tree does not know were added to the
            // result's labels in the order of their codes.
            if (actual >= 0 && actual < TestResult->numberOfLabels()) {
                TestResult->updatePrediction(actual, static_cast<long>(predicted));
            }
        }
        if (OutputCursor != nullptr) {
            if (Regression == 0) {
                const char* text = classes != nullptr
                                       ? classes->values.lookup(static_cast<int>(predicted))
                                       : nullptr;
                static_cast<ZYRCategoricalField*>(OutputClassField)
                    ->setValue(text != nullptr ? text : "");
                OutputClassField->setValid(1);
                if (WriteConfValue != 0) {
                    ConfValueField->setValue(confidence, 1);
                }
            } else {
                static_cast<ZYRNumericField*>(OutputClassField)->setValue(predicted, 1);
            }
            if (OutputCursor->putRecord2() < 0) {
                // The task leaves the loop instead of ending here, so that it still reaches the
                // agreed step below, where the other tasks take part.
                writeFailed = true;
                break;
            }
        }
    }
    // A record that cannot be read or written on one task ends every task
    // together, each with its own message.
    ZYRLAgreedStep([&] {
        if (writeFailed) {
            ZYRLAbort(-2);
        }
        checkReadEnd();
        checkPassCount();
    });
    DataCursor->close();
    if (OutputCursor != nullptr && OutputCursor->close() < 0) {
        ZYRLAbort(-2);
    }
    // Sums and counts are added separately and divided only at the end, so that each record has
    // the same weight: a sum of 30 over 10 records and one of 2 over 2 give 32 / 12, not the mean
    // of 3 and 1.
    if (ZYRDMPI::isParallelBuild()) {
        unifyStats(0, apply);
        // The counts of all tasks: a task without records is no failure
        // while others classified.
        int64_t mine = count;
        int64_t all = 0;
        double total = 0.0;
        if (ZYRDMPI::allreduce(&mine, &all, 1, ZYRReduceOp::Sum) != 0 ||
            ZYRDMPI::allreduce(&sum, &total, 1, ZYRReduceOp::Sum) != 0) {
            ZYRLAbort(-2);
        }
        count = static_cast<long>(all);
        sum = total;
    }
    // This also keeps the division below from a zero count.
    if (count == 0) {
        treeMessage(-2, 8451);
        ZYRLAbort(-2);
    }
    return sum / count;
}

// Turns the class name of the option into its code. When there is no such class, or for
// regression, the option is switched off, so the number is to be used only while the flag is set.
void TreeClassifier::resolveConfidenceClass() {
    if (Regression != 0) {
        ConfidenceOnlyforClassSpecified = 0;
        return;
    }
    if (ConfidenceOnlyforClassSpecified == 0) {
        return;
    }
    auto* classes = dynamic_cast<CategFtr*>((*features)[numAtts]);
    // Looked up without adding: an unknown name must not become a class of
    // the tree that is written back.
    int code = classes != nullptr ? classes->values.convert(ConfidenceOnlyforClass.c_str(), 1) : -1;
    // A name can have a code in the value table and still be no class of the tree; such codes
    // start at NumClasses.
    if (code < 0 || code >= NumClasses) {
        ConfidenceOnlyforClassSpecified = 0;
    } else {
        ConfidenceOnlyforClassNumber = code;
    }
}

namespace {

// Shared by the four functions below, which open, name, commit and discard the new result. A
// temporaryName() that is not null is their sign that a replacement is under way.
ZYRUReplaceFile ResultReplace;

} // namespace

// The result goes to a temporary file first and takes the place of OutFileName only in
// commitResult.
void openResultFile(std::fstream& file, std::ostream*& out) {
    if (ResultReplace.begin(OutFileName.c_str()) != 0) {
        // The new file is made in the result's directory: a refusal there
        // is the directory's.
        const int error = errno;
        const std::string dir =
            ZYRUReplaceFile::directoryOf(ZYRUReplaceFile::finalTarget(OutFileName));
        if (ResultReplace.refusal() != 0) {
            // The path itself cannot be written (a socket, a directory).
            ZYRMsg::exception(-2, 0, ResultReplace.refusal(), OutFileName.c_str());
        } else {
            // errno can be 0 although begin failed; EIO then still gives the message a reason to
            // print.
            ZYRMsg::exception(-2, 2, 8526, OutFileName.c_str(), dir.c_str(),
                              std::strerror(error != 0 ? error : EIO));
        }
        ZYRLAbort(-2);
    }
    openOutFile(ResultReplace.temporaryName(), file, out);
}

// Code that closes the result and saves it again, as printApplyResults does, must use this path:
// during a replacement OutFileName is not the file being written.
const char* resultPath() {
    const char* temporary = ResultReplace.temporaryName();
    return temporary != nullptr ? temporary : OutFileName.c_str();
}

// Ends the replacement. written tells whether the caller wrote everything without failure, and
// error is the errno of that failure if not. Returns 0 when no replacement is under way, so tasks
// that opened no result can call it too.
int commitResult(bool written, int error) {
    if (ResultReplace.temporaryName() == nullptr) {
        return 0;
    }
    if (written && ResultReplace.commitClosed(true) == 0) {
        return 0;
    }
    // If the writing went well, the failure is that of commitClosed; its errno is taken before
    // discard can change it.
    if (written) {
        error = errno;
    }
    ResultReplace.discard();
    return ZYRMsg::failedWrite(OutFileName.c_str(), error, 2245, 2023);
}

void discardResult() {
    if (ResultReplace.temporaryName() != nullptr) {
        ResultReplace.discard();
    }
}

// Called after a reading. State 2 on a file of line records ends the run; the message names the
// record after the last one counted, so 41 counted records give 42.
void checkReadEnd() {
    if (DataCursor == nullptr || DataCursor->getState() != 2) {
        return;
    }
    auto* file = dynamic_cast<ZYRFilePipeDataCursor*>(DataCursor);
    if (file != nullptr && file->hasLineRecords() != 0) {
        std::string record = std::to_string(DataCursor->getRecordNumber() + 1);
        std::string length = std::to_string(file->getRecordLength());
        treeMessage(-2, 8519, record.c_str(), length.c_str());
        ZYRLAbort(-2);
    }
}

namespace {

// The records of the counting reading; -1 when none counted them.
long CountedRecords = -1;

} // namespace

// Ends the run when two complete readings of the input give different numbers of records, as with
// a file that changed in between. A reading that did not end in state 1 is not compared.
void checkPassCount() {
    if (DataCursor == nullptr || DataCursor->getState() != 1) {
        return;
    }
    // The first complete reading sets the count, when no count came first.
    if (CountedRecords < 0) {
        CountedRecords = DataCursor->getRecordNumber();
        return;
    }
    if (DataCursor->getRecordNumber() == CountedRecords) {
        return;
    }
    const char* name = DataCursor->getName();
    std::string read = std::to_string(DataCursor->getRecordNumber());
    std::string counted = std::to_string(CountedRecords);
    // No system call has failed here, so an errno left from earlier is cleared before the message.
    errno = 0;
    ZYRMsg::exception(-2, 2, 8525, name != nullptr ? name : "", read.c_str(), counted.c_str());
    ZYRLAbort(-2);
}

// Returns the size that the cursor reports, except for files of line records, which are counted by
// reading them. The count begins where the cursor stands, so it has to be at the start; afterwards
// it is rewound for the next reading.
long countInputRecords() {
    long size = DataCursor->getInputSize();
    auto* file = dynamic_cast<ZYRFilePipeDataCursor*>(DataCursor);
    if (size < 0 || file == nullptr || file->hasLineRecords() == 0) {
        return size;
    }
    long count = 0;
    while (DataCursor->getNextRecord() == 1) {
        ++count;
    }
    checkReadEnd();
    // Only a complete reading gives checkPassCount its number; -1 lets the next complete one set
    // it.
    CountedRecords = DataCursor->getState() == 1 ? count : -1;
    if (DataCursor->rewind() < 0) {
        ZYRLAbort(-2);
    }
    return count;
}

bool writesResult() {
    return ParAlg::_myrank == 0 && ParAlg::_outBase.empty();
}

void TreeClassifier::createTestResult() {
    // A repeated classification thus starts with a new result and no counts from the pass before.
    delete TestResult;
    TestResult = nullptr;
    if (Regression != 0) {
        return;
    }
    short rc = 0;
    TestResult = new ZYRDClassificationResult(rc, ZYRMiningParameters::pcvSettingsName,
                                              ZYRClassificationParameters::pcvResultFile);
    if (rc != 0) {
        return;
    }
    auto* classes = dynamic_cast<CategFtr*>((*features)[numAtts]);
    ZYRArray<char*> labels(nullptr, numClasses > 0 ? numClasses : 1);
    std::vector<std::string> texts;
    for (int c = 0; c < numClasses; ++c) {
        const char* t = classes != nullptr ? classes->values.lookup(c) : nullptr;
        texts.emplace_back(t != nullptr ? t : "");
    }
    // The pointers are taken in a loop of their own: while texts still grows, its strings can
    // move, and pointers taken earlier would no longer hold.
    for (std::string& t : texts) {
        labels.addAsLast(t.data());
    }
    TestResult->setLabels(&labels);
    if (ClassField != nullptr) {
        TestResult->setClassFieldName(ClassField->getName());
    }
}

// Adds up the diagonal of the table of actual and predicted classes: rows (8, 2) and (1, 9) give 8
// + 9 = 17. Without a test result or its labels the sum is 0.
long TreeClassifier::correctClassificationSum() const {
    if (TestResult == nullptr || TestResult->getLabels() == nullptr) {
        return 0;
    }
    long sum = 0;
    const ZYRArray<char*>* labels = TestResult->getLabels();
    for (long c = 0; c < labels->numberOfElements(); ++c) {
        ZYRArray<long>* row = TestResult->getPredictions(labels->get(c));
        if (row != nullptr) {
            sum += row->get(c);
        }
    }
    return sum;
}

void TreeClassifier::printApplyResults(int argc, char** argv) {
    long n = ApplyTree != 0 ? root->appliedCount : root->recordCount;
    // Without a known class there is nothing to compare the predictions with, so no statistics are
    // written.
    if (ApplyTree != 0 && LabelPresent == 0) {
        return;
    }
    // The figures are gathered in a string first, because the result file is closed and saved in
    // between; they are written out only at the end.
    std::ostringstream stats;
    stats.precision(9);
    if (Regression == 0) {
        if (n < 1) {
            n = 1;
        }
        long errors = n - correctClassificationSum();
        OutFile.close();
        if (TestResult == nullptr || TestResult->save(OutFile, resultPath()) != 0) {
            ZYRLAbort(-2);
        }
        OutFile.precision(9);
        // With 200 records and 170 correct ones there are 30 errors, which print as 15%.
        double percent = errors * 100.0 / static_cast<double>(n);
        stats << "        Number of classes = " << numClasses << '\n'
              << "        Errors            = " << errors << " (";
        stats.precision(4);
        stats << percent << "%)" << '\n' << '\n';
    } else {
        // An applied tree has its sums in DIFF and DIFFSQ, a tree that was not applied has them in
        // its root.
        double sum = ApplyTree != 0 ? DIFF : root->diff();
        double sumSq = ApplyTree != 0 ? DIFFSQ : root->diffSq();
        // The sums are taken in the target's frame.
        double mean = heldFigure(unframedDiff(n < 2 ? sum : sum / n));
        // The divisor is n - 1, so with n below 2 the sum is used undivided: 5 records with a sum
        // of squares of 16 give sqrt(16 / 4) = 2 before unframedDiff.
        double rms =
            heldFigure(unframedDiff(n < 2 ? std::sqrt(sumSq) : std::sqrt(sumSq / (n - 1))));
        OutFile.close();
        short rc = 0;
        ZYRDClassificationResult result(rc, ZYRMiningParameters::pcvSettingsName,
                                        OutFileName.c_str());
        if (rc != 0 || result.save(OutFile, resultPath()) != 0) {
            ZYRLAbort(-2);
        }
        OutFile.precision(9);
        stats << "        Mean Error = " << mean << '\n'
              << "        RMS Error = " << rms << '\n'
              << '\n';
    }
    std::ostream& out = *output_stream;
    out << "ZYRSLIQLABEL___ tree-stats" << '\n';
    printHeader(argc, argv, out);
    out << '\n'
        << "        Classification Results" << '\n'
        << "        ~~~~~~~~~~~~~~~~~~~~~~" << '\n'
        << stats.str();
    out.flush();
}

// read calls this for each record whose class the tree does not know, so a label already present
// must not be added again: a duplicate would shift later labels against their codes.
void AddNewClassLabel(const char* label) {
    if (TestResult == nullptr || Classification == 0 || label == nullptr) {
        return;
    }
    const ZYRHashTable* known = TestResult->getLabelDictionary();
    if (known == nullptr || known->lookup(label) < 0) {
        TestResult->addLabel(label);
    }
}

// Deletes the objects created here, but not the input and output fields taken from the data
// cursor. The pointers are set to null, so a second call does nothing.
void releaseRunObjects() {
    delete TestResult;
    TestResult = nullptr;
    if (OutputCursorFields != nullptr) {
        delete OutputClassField;
        delete ConfValueField;
        delete OutputCursorFields;
        OutputCursorFields = nullptr;
        OutputClassField = nullptr;
        ConfValueField = nullptr;
    }
}

int ConcatFiles(std::ostream& out, const std::string& fileName) {
    std::ifstream in(fileName);
    std::string line;
    while (std::getline(in, line)) {
        out << line << '\n';
    }
    // getline ends the loop at the end of the file as well as on an error, and bad() tells a read
    // error from the normal end.
    if (in.bad()) {
        treeMessage(-2, 8509, fileName.c_str(), "2");
        return -2;
    }
    return 0;
}

} // namespace zyr::tree
