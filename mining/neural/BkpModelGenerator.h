// BkpModelGenerator: the entry points that export a trained
// back-propagation model, restored from a prediction or classification
// result file, as a stand-alone C program.
#ifndef ZYR_MINING_NEURAL_BKPMODELGENERATOR_H
#define ZYR_MINING_NEURAL_BKPMODELGENERATOR_H

// 0, or negative when the C file is not written.
short zyrGenerateBkpPredModel(const char* resultFile, const char* cFile);
short zyrGenerateBkpClassModel(const char* resultFile, const char* cFile);

#endif
