// ZYRSettings: the program's outcome (exit code and last-message file into
// one exception) and the result file a run writes.
#include "api/core/ZYRSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRelT.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResultType.h"

#include <iostream>
#include <sstream>

namespace {
constexpr long cvKernelFailed = 1511;
constexpr long cvNoLastMessage = 1553;
constexpr long cvSerialWarnings = 1570;

void debugLine(const std::string& text) {
    if (ZYRBase::debugMode() == 1)
        std::cout << text << std::endl;
}

void drop(ZYRException*& holder) {
    ZYRException::clear(holder);
}

bool isStatisticsClass(ZYR_MiningClass cls) {
    return cls >= 35 && cls <= 40;
}
} // namespace

short ZYRSettings::readLastMessageFile(ZYRIFStream& in, long exitCode, ZYRException*& holder) {
    long number = 0;
    short severity = 0;
    in >> number >> severity;
    std::string rest;
    std::getline(in, rest);
    if (in.fail() || in.bad()) {
        if (exitCode != 0)
            return assignException(pcvException, -2, cvNoLastMessage);
        return 0;
    }
    long component = 0;
    {
        std::istringstream first(rest);
        first.imbue(std::locale::classic());
        first >> component;
    }
    std::string inserts[9];
    for (std::string& insert : inserts)
        if (!std::getline(in, insert))
            insert.clear();
    assignException(holder, severity, static_cast<ZYR_Component>(component), number, inserts[0],
                    inserts[1], inserts[2], inserts[3], inserts[4], inserts[5], inserts[6],
                    inserts[7], inserts[8]);
    return 0;
}

short ZYRReadLastMessageFile(ZYRIFStream& in, long exitCode, ZYRException*& holder) {
    return ZYRSettings::readLastMessageFile(in, exitCode, holder);
}

short ZYRSettings::getKernelException(long& exitCode, ZYRException*& holder) {
    if (ivOutermostSequence.empty() && !ivResultName.empty() && exitCode >= 52 && exitCode <= 55) {
        std::string file;
        if (exitCode <= 53) {
            file = ivResult.getFileName();
        } else if (ZYRResult* output = getOutputResult()) {
            file = output->getFileName();
        }
        assignException(holder, 1, 1558 + (exitCode - 52), getName(), file);
        return 0;
    }

    const std::string exitText = std::to_string(exitCode);
    drop(holder);
    short rc = 0;
    {
        ZYRException* openFailure = nullptr;
        ZYRIFStream in(ivLastMsgFileName, getHostName(), openFailure);
        if (openFailure != nullptr) {
            // A missing file after a successful run is normal: nothing to
            // report, and no exception is left behind. Otherwise the open's
            // failure stays in the session holder, unless that is the
            // holder being filled, which gets the program's failure below.
            if (exitCode != 0 && exitCode != 1) {
                rc = openFailure->getSeverity();
                if (&holder != &pcvException)
                    ZYRException::move(openFailure, pcvException);
            }
            ZYRException::clear(openFailure);
        } else {
            ZYRException* fileMessage = nullptr;
            rc = readLastMessageFile(in, exitCode, fileMessage);
            // An unreadable file is told by the result; when the session
            // holder is the one filled, the program's outcome takes it.
            if (rc < 0 && &holder == &pcvException)
                ZYRException::clear(holder);
            if (fileMessage != nullptr)
                ZYRException::move(fileMessage, holder);
        }
        in.close();
    }

    const bool parallel = parallelRun();
    if (holder != nullptr) {
        debugLine("API: getKernelException kernel rc read from .lst file ");
        const short severity = holder->getSeverity();
        debugLine(std::string(parallel
                                  ? "API getKernelException parallel run: exitCode, severity: "
                                  : "API getKernelException serial run: exitCode, severity: ") +
                  exitText + " " + std::to_string(severity));
        bool dropIt = false;
        if (parallel)
            dropIt = exitCode != 0 && (severity == 0 || severity == 1);
        else
            dropIt = (exitCode == 1 && severity == 0) ||
                     (exitCode > 1 && (severity == 0 || severity == 1));
        if (exitCode == 0 && severity == 0)
            dropIt = true;
        if (dropIt) {
            drop(holder);
        } else if (exitCode == 0) {
            if (severity == 1) {
                exitCode = 1;
            } else if (isStatisticsClass(ivClassType)) {
                drop(holder);
            } else {
                exitCode = 2;
            }
            debugLine("API getKernelException: exitCode set to : " + std::to_string(exitCode));
        }
    }

    if (holder == nullptr && exitCode != 0) {
        if (parallel) {
            assignException(holder, -2, cvKernelFailed, getName(), exitText);
            if (exitCode == 1)
                exitCode = 2;
        } else if (exitCode == 1) {
            std::string msgFile, traceFile;
            getMsgFileNames(msgFile, traceFile);
            assignException(holder, 1, cvSerialWarnings, msgFile);
        } else {
            assignException(holder, -2, cvKernelFailed, getName(), exitText);
        }
    }
    debugLine("API: getKernelException ends with rc= " + std::to_string(rc));
    return rc;
}

short ZYRSettings::getResultFile(std::string& fileName) const {
    fileName.clear();
    if (ivResultName.empty() || ivCreatesResult == 0) {
        fileName = ivResult.getFileName();
        return 0;
    }
    ZYRResult* result = nullptr;
    const short rc = ZYRGetElement(pivMiningBase, ivResultName, result);
    if (rc < 0)
        return rc;
    if (result != nullptr)
        fileName = result->getFileName();
    return 0;
}

short ZYRSettings::prepareResultFile(std::string& fileName) {
    if (ivResultName.empty() || ivCreatesResult == 0) {
        ivResult.setProducedResultName("");
        fileName = ivResult.getFileName();
        return 0;
    }
    ivResult.setProducedResultName(ivResultName);
    ZYRResult* result = nullptr;
    short rc = ZYRGetElement(pivMiningBase, ivResultName, result);
    if (rc < 0)
        return rc;
    if (result != nullptr) {
        rc = result->refresh();
    } else {
        rc = ZYRResult::createObject(ivResultName, pivMiningBase, result, "");
    }
    if (rc < 0 || result == nullptr)
        return rc < 0 ? rc : -2;

    result->setResultType(ivResult.getResultType());
    result->setResultTypeString("");
    result->setComment(ivResultComment.getText());
    rc = result->setUsingSettings(this);
    if (rc < 0)
        return rc;
    result->setFileMissing(0);

    std::istringstream words(ivOptions.getText());
    for (std::string word; words >> word;) {
        if (word != "-resultType")
            continue;
        std::string type;
        if (words >> type) {
            // A word that names no type is a generic kernel's result, whose
            // text the result keeps.
            ZYR_ResultType number = resultTypeEnum(type);
            if (number == ZYR_NO_RESULT)
                number = ZYR_GENERIC_KERNEL_RESULT;
            result->setResultType(number);
            result->setResultTypeString(type);
        }
        break;
    }
    fileName = result->getFileName();
    return 0;
}
