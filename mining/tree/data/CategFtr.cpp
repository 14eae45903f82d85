// The dictionary of a categorical attribute description.
#include "mining/tree/data/CategFtr.h"

namespace zyr::tree {

CategFtr::CategFtr(std::string n, FtrType t) : Feature(std::move(n), t), values(50, 0.8f) {}

void CategFtr::print(std::ostream& out) const {
    Feature::print(out);
    values.display(out);
}

} // namespace zyr::tree
