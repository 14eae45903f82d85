// zyrdclus_members PARFILE ASSIGNMENT: builds the clustering model of a
// training parameter file, reads its records in order and adds each to the
// segment that the matching line of ASSIGNMENT names (a segment index; a
// blank or negative line leaves the record out), then prints the Condorcet
// figures that these members give:
//   segment INDEX POPULATION CONDORCET
//   model CONDORCET
// so that tests can hold a result's stored values against its members.
// Exit 0, 1 when the files do not fit together, or the model's status.
#include "kernel/base/ZYRMsg.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/params/ZYRDemoClusteringParameters.h"
#include "mining/democlus/ZYRSSegment.h"
#include "mining/democlus/ZYRSSegmentationModel.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zyrdclus_members PARFILE ASSIGNMENT\n");
        return 1;
    }
    ZYRMsg::setNewHandler();
    char* args[] = {argv[0], argv[1], nullptr};
    short rc = ZYRDemoClusteringParameters::readParameterFile(2, args, nullptr);
    if (rc < 0) {
        return rc;
    }
    auto model = std::make_unique<ZYRSSegmentationModel>(rc);
    if (rc < 0) {
        return rc;
    }
    ZYRSSegmentationModel& m = *model;
    std::ifstream assignment(argv[2]);
    if (!assignment) {
        std::fprintf(stderr, "zyrdclus_members: %s cannot be read\n", argv[2]);
        return 1;
    }
    ZYRDataInput* in = m.getCurrentInput();
    if (in == nullptr || in->rewind() < 0) {
        std::fprintf(stderr, "zyrdclus_members: the model's input cannot be read\n");
        return 1;
    }
    std::map<long, std::unique_ptr<ZYRSSegment>> segments;
    std::string line;
    long records = 0;
    while (in->getNextRecord()) {
        ++records;
        if (!std::getline(assignment, line)) {
            std::fprintf(stderr, "zyrdclus_members: no assignment for record %ld\n", records);
            return 1;
        }
        const size_t at = line.find_first_not_of(' ');
        long k = -1;
        if (at != std::string::npos) {
            auto [end, ec] = std::from_chars(line.data() + at, line.data() + line.size(), k);
            if (ec != std::errc()) {
                std::fprintf(stderr, "zyrdclus_members: line %ld is no index\n", records);
                return 1;
            }
        }
        if (k < 0) {
            continue;
        }
        auto& s = segments[k];
        if (!s) {
            short src = 0;
            s = std::make_unique<ZYRSSegment>(src, m.ivActContFields, m.ivActDiscNumFields,
                                              m.ivActDiscNonFields, m.ivSupplContFields,
                                              m.ivSupplDiscNumFields, m.ivSupplDiscNonFields,
                                              &m.getContDistUnits(), &m.getDiscNumDistUnits(), &m);
            if (src < 0) {
                return src;
            }
        }
        rc = s->addMember(m.ivActContFields, m.ivActDiscNumFields, m.ivActDiscNonFields,
                          m.ivSupplContFields, m.ivSupplDiscNumFields, m.ivSupplDiscNonFields);
        if (rc < 0) {
            return rc;
        }
    }
    if (std::getline(assignment, line)) {
        std::fprintf(stderr, "zyrdclus_members: more assignments than %ld records\n", records);
        return 1;
    }
    double pro = 0, total = 0;
    for (auto& [k, s] : segments) {
        double p = 0, t = 0;
        const double c = s->calculateCondorcet(p, t);
        pro += p;
        total += t;
        std::printf("segment %ld %ld %.17g\n", k, s->getPopulation(), c);
    }
    std::printf("model %.17g\n", total > 0 ? pro / total : 0.0);
    return 0;
}
