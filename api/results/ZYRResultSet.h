// ZYRResultSet: a named group of results of a mining base (mining class 41).
// The set owns its results, keyed by their names (unique within the set
// only); results of a set are not listed in the mining base themselves. A
// set is saved with the full text of its results.
//
// Operations return 0, 1 (warning) or a negative severity, with the message
// in the session's exception.
#ifndef ZYR_API_RESULTS_ZYRRESULTSET_H
#define ZYR_API_RESULTS_ZYRRESULTSET_H

#include "api/core/ZYRMiningClass.h"

#include <iosfwd>
#include <map>
#include <string>

class ZYRIFStream;
class ZYRResult;

class ZYRResultSet : public ZYRMiningClass {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 41;

    // Empty set, class 41, state 0; registers nothing.
    ZYRResultSet();
    // A new empty set registered in the mining base.
    ZYRResultSet(short& rc, std::string name, ZYRMiningBase* miningBase);
    // A set and its results from a mining-base text.
    ZYRResultSet(short& rc, ZYRMiningBase* miningBase, std::istream& in);
    ZYRResultSet(const ZYRResultSet&) = delete;
    ZYRResultSet& operator=(const ZYRResultSet&) = delete;
    // Deletes every result of the set.
    ~ZYRResultSet() override;

    static short createObject(std::string name, ZYRMiningBase* miningBase, ZYRResultSet*& set);
    static short load(std::istream& in, ZYRMiningBase* miningBase);
    // The old format: all sets of a mining base.
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* miningBase);
    static short getElement(ZYRMiningBase* miningBase, std::string name, ZYRResultSet*& set);

    short get(std::string& name, std::map<std::string, ZYRResult*>& results,
              ZYRMiningBase*& miningBase);
    short update(std::string newName);
    // Deletes the set and its results; their stored data files go to the
    // mining base for removal after its next save.
    short deleteObject() override;
    short checkRc() override;
    short save(std::ostream& out) override;

    // Checks a move or copy of resultName to newName in the target set (which
    // may be this one) and hands the target out.
    short checkParameters(std::string resultName, std::string newName, std::string targetSetName,
                          ZYRResultSet*& target);
    // Moves a result into the target set under newName.
    short moveResult(std::string resultName, std::string newName, std::string targetSetName);
    // Copies a result, data file included, into the target set under newName.
    short copyResult(std::string resultName, std::string newName, std::string targetSetName);

    short createElement(ZYRMiningBase* miningBase);
    short deleteElement(ZYRMiningBase* miningBase);

    // The set's own results, by name.
    const std::map<std::string, ZYRResult*>& getResults() const { return ivResults; }

private:
    friend class ZYRResult;

    // Takes the result out of the collection when it is listed under its
    // name.
    void eraseResult(const std::string& name, const ZYRResult* result);
    // A failed reading: the results read so far go without handing their
    // stored data files over.
    void dropResults();

    std::map<std::string, ZYRResult*> ivResults;
};

#endif
