// BkpModelGenerator: writes a trained back-propagation model, restored from
// a prediction or classification result file, as a stand-alone C program
// that normalizes the inputs, codes categorical values, runs the network's
// forward pass with the stored weights and decodes its outputs into a
// predicted value or a class with a confidence.
#ifndef ZYR_MINING_NEURAL_BKPMODELGENERATOR_H
#define ZYR_MINING_NEURAL_BKPMODELGENERATOR_H

// 0, or negative when the result cannot be read or the C file not written.
short zyrGenerateBkpPredModel(const char* resultFile, const char* cFile);
short zyrGenerateBkpClassModel(const char* resultFile, const char* cFile);

#endif
