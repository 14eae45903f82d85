// The run control of the serial clustering program.
#include "mining/democlus/ZYRSControl.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRDemoClusteringParameters.h"
#include "mining/democlus/ZYRSSegmentationModel.h"

#include <memory>

namespace {

constexpr long cvNoTestMode = 3148;

} // namespace

short ZYRSControl::buildSegmentation() {
    short rc = 0;
    auto model = std::make_unique<ZYRSSegmentationModel>(rc);
    if (rc >= 0) {
        rc = model->buildFirstSegment();
    }
    if (rc >= 0) {
        rc = model->doSegmentation();
    }
    if (rc >= 0) {
        rc = model->copyRestInResult();
    }
    return rc;
}

short ZYRSControl::useSegmentation() {
    short rc = 0;
    auto model = std::make_unique<ZYRSSegmentationModel>(rc);
    if (rc >= 0) {
        rc = model->doSegmentation();
    }
    return rc;
}

short ZYRSControl::run(int argc, char** argv) {
    ZYRMsg::setNewHandler();
    short rc = ZYRDemoClusteringParameters::readParameterFile(argc, argv, nullptr);
    if (rc < 0) {
        return rc;
    }
    switch (ZYRDemoClusteringParameters::cvUseMode) {
    case 0:
        return buildSegmentation();
    case 2:
        return useSegmentation();
    case 1:
        // A test run would compute nothing and pass for a success.
        return ZYRMsg::exception(-2, 2, cvNoTestMode);
    default:
        return rc;
    }
}
