// ZYRLookasideBuffer: the buffer files, the passes that fill and read them,
// and the checks of the record counts.
#include "kernel/filters/ZYRLookasideBuffer.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Keeps chosen field values of the records in temporary files of fixed-length records, so that
// later passes can take them from there. A buffer has state 0 without fields, 1 with fields but no
// file yet, 2 with a new file, 3 while it is filled and 5 when it is read back. open and rewind
// call rewindBufferFiles, which moves the states at the pass boundaries; getNextRecord and
// skipRecord choose their source by state. Both buffers share ivDelivered and ivExpectedCount,
// where -1 means undetermined, -2 closed, and -3 an empty input whose end was reported.
constexpr std::uint64_t kMissing = 0x0010000000000000ULL;

// Rewrites held back before they go to the file together: a rewrite in
// place between two reads costs a seek, a write and a new read of the
// stream's buffer.
constexpr std::size_t kMaxPending = 1 << 14;

// 1 when a buffer's records go to and come from its file, 0 when it holds
// no fields (nothing to move), -2 with errno EBADF when it has no file.
short fileInUse(const ZYRLookasideBuffer::LABdata* d) {
    // The missing fields are tested before the file: such a buffer counts as working even without
    // a file, and writeBuffer and readBuffer then return 0 as after a successful transfer.
    if (d->recordLength == 0) {
        return 0;
    }
    if (d->file == nullptr) {
        errno = EBADF;
        return -2;
    }
    return 1;
}

// Unsigned, so that the negative markers of the expected count lie beyond
// every count.
bool reached(long delivered, long expected) {
    // For example, 5 delivered against -1 gives false, since -1 becomes the largest unsigned long;
    // 0 against 0 gives true, so an empty input ends at once.
    return static_cast<unsigned long>(delivered) >= static_cast<unsigned long>(expected);
}

std::string errnoHex(int error) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned int>(error));
    return text;
}

std::string decimal(long v) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
    return text;
}

} // namespace

ZYRLookasideBuffer::ZYRLookasideBuffer(ZYRDataInput* lower) : ZYRInputFilter(lower) {}

ZYRLookasideBuffer::~ZYRLookasideBuffer() {
    killBuffer(ZYR_LAB_INPUT);
    killBuffer(ZYR_LAB_UPDATABLE);
}

ZYRLookasideBuffer::LABdata* ZYRLookasideBuffer::getBufInfo(LABbuffertype type) {
    LABdata* d = type == ZYR_LAB_INPUT ? &ivInput : &ivUpdatable;
    if (d->record.size() != static_cast<std::size_t>(d->recordLength)) {
        d->record.assign(static_cast<std::size_t>(d->recordLength), 0);
    }
    return d;
}

void ZYRLookasideBuffer::copyFields(LABdata* data, ZYRArray<ZYRNumericField*>* numeric,
                                    ZYRArray<ZYRCategoricalField*>* categorical) {
    // The buffer builds arrays of its own because the caller's may be short-lived: the
    // setInputBufferFields with two numeric lists passes a local one. The field objects stay
    // shared, so values go straight between them and the file.
    delete data->numeric;
    delete data->categorical;
    data->numeric = new ZYRArray<ZYRNumericField*>(nullptr, 2);
    data->categorical = new ZYRArray<ZYRCategoricalField*>(nullptr, 2);
    data->numeric->append(numeric);
    data->categorical->append(categorical);
    data->numericCount = data->numeric->numberOfElements();
    data->categoricalCount = data->categorical->numberOfElements();
}

void ZYRLookasideBuffer::calcRecsize(LABdata* data) {
    if (data->numericCount < 1 && data->categoricalCount < 1) {
        // Only the number of records is kept.
        setWarning(ZYR_LAB_NO_FIELDS);
        ZYRMsg::exception(1, 0, 2340);
        data->recordLength = 0;
        return;
    }
    // Eight bytes for each double and four for each category index: two numeric fields and one
    // categorical field make 20 bytes. packRecord and readBuffer rely on this sum to stay inside
    // the record area.
    data->recordLength = 8 * data->numericCount + 4 * data->categoricalCount;
}

short ZYRLookasideBuffer::getWorkdir() {
    const char* dir = ZYRMiningParameters::pcvWorkingDirectory;
    if (dir == nullptr || *dir == '\0') {
        pcvWorkingDirectory = nullptr;
        setWarning(ZYR_LAB_NO_WORKDIR);
        ZYRMsg::exception(0, 0, 2392);
        return 1;
    }
    pcvWorkingDirectory = dir;
    return 0;
}

short ZYRLookasideBuffer::createBufferFile(LABdata* data) {
    getWorkdir();
    char* name = ZYRUFile::newTempDirFileName(pcvWorkingDirectory, "LB");
    if (name == nullptr) {
        return -2;
    }
    FILE* f = ZYRUFile::fopenFixRec(name, "wb+", static_cast<unsigned int>(data->recordLength), 0);
    // Copies of the user's records, reached only through the open stream:
    // without a name, nothing of them stays when the run is killed in any way.
    unlink(name);
    if (f == nullptr) {
        delete[] name;
        return -2;
    }
    delete[] data->fileName;
    data->fileName = name;
    data->file = f;
    return 0;
}

short ZYRLookasideBuffer::createBuffer(LABdata* data) {
    if (createBufferFile(data) != 0) {
        setError(ZYR_LAB_NO_FILE);
        return ZYRMsg::exception(-2, 0, 2391);
    }
    data->state = 2;
    return 0;
}

short ZYRLookasideBuffer::chooseFields(LABbuffertype type, ZYRArray<ZYRNumericField*>* numeric,
                                       ZYRArray<ZYRCategoricalField*>* categorical) {
    LABdata* d = type == ZYR_LAB_INPUT ? &ivInput : &ivUpdatable;
    if (d->state != 0) {
        setError(ZYR_LAB_FIELDS_TWICE);
        return ZYRMsg::exception(-2, 0, type == ZYR_LAB_INPUT ? 2333 : 2334);
    }
    copyFields(d, numeric, categorical);
    d->state = 1;
    // getInputSize returns a count that is already known, so a second buffer gets the same one as
    // the first. With -1 the buffer stays in state 1 and the call returns 1; open asks again and
    // then makes the file.
    ivExpectedCount = getInputSize();
    if (ivExpectedCount == -1) {
        setWarning(ZYR_LAB_UNDETERMINED);
        ZYRMsg::exception(0, 0, type == ZYR_LAB_INPUT ? 2336 : 2337);
        return 1;
    }
    calcRecsize(d);
    getBufInfo(type);
    return createBuffer(d);
}

short ZYRLookasideBuffer::setInputBufferFields(ZYRArray<ZYRNumericField*>* numeric,
                                               ZYRArray<ZYRCategoricalField*>* categorical) {
    return chooseFields(ZYR_LAB_INPUT, numeric, categorical);
}

short ZYRLookasideBuffer::setInputBufferFields(ZYRArray<ZYRNumericField*>* numeric1,
                                               ZYRArray<ZYRNumericField*>* numeric2,
                                               ZYRArray<ZYRCategoricalField*>* categorical) {
    ZYRArray<ZYRNumericField*> joined(nullptr, 2);
    joined.append(numeric1);
    joined.append(numeric2);
    return chooseFields(ZYR_LAB_INPUT, &joined, categorical);
}

short ZYRLookasideBuffer::setUpdatableBufferFields(ZYRArray<ZYRNumericField*>* numeric,
                                                   ZYRArray<ZYRCategoricalField*>* categorical) {
    short rc = chooseFields(ZYR_LAB_UPDATABLE, numeric, categorical);
    if (rc == 0 && ivUpdatable.state == 2 && ivExpectedCount > 0 &&
        getRecordNumber() > ivExpectedCount) {
        setWarning(ZYR_LAB_COUNT_MISMATCH);
        return ZYRMsg::exception(1, 0, 2335);
    }
    return rc;
}

void ZYRLookasideBuffer::reportFileError(long message, const LABdata& data, int error) {
    std::string code = errnoHex(error);
    ZYRMsg::exception(-2, 0, message, data.fileName != nullptr ? data.fileName : "", code.c_str());
}

void ZYRLookasideBuffer::packRecord(LABdata* d) {
    char* at = d->record.data();
    for (long i = 0; i < d->numericCount; ++i) {
        double v = 0.0;
        // Numeric fields come first, then categorical ones, in the order of the arrays: with two
        // and one of them the offsets are 0, 8 and 16. readBuffer has to walk the same layout. A
        // field without a valid value gets the kMissing bits in place of a double.
        if (d->numeric->get(i)->getRealValue(v)) {
            std::memcpy(at, &v, 8);
        } else {
            std::memcpy(at, &kMissing, 8);
        }
        at += 8;
    }
    for (long i = 0; i < d->categoricalCount; ++i) {
        std::int32_t s = static_cast<std::int32_t>(d->categorical->get(i)->getStableIndex());
        std::memcpy(at, &s, 4);
        at += 4;
    }
}

short ZYRLookasideBuffer::writeBuffer(LABbuffertype type) {
    LABdata* d = getBufInfo(type);
    if (short use = fileInUse(d); use != 1) {
        return use;
    }
    packRecord(d);
    errno = 0;
    unsigned int length = static_cast<unsigned int>(d->recordLength);
    if (ZYRUFile::fwriteFixRecN(d->record.data(), length, 1, d->file) != 1) {
        // A failed write need not set errno; EIO gives the caller's message a code other than 0.
        if (errno == 0) {
            errno = EIO;
        }
        return -2;
    }
    return 0;
}

short ZYRLookasideBuffer::readBuffer(LABbuffertype type) {
    LABdata* d = getBufInfo(type);
    if (short use = fileInUse(d); use != 1) {
        return use;
    }
    errno = 0;
    unsigned int length = static_cast<unsigned int>(d->recordLength);
    if (ZYRUFile::freadFixRecN(d->record.data(), length, 1, d->file) != 1) {
        return -2;
    }
    const char* at = d->record.data();
    for (long i = 0; i < d->numericCount; ++i) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, at, 8);
        ZYRNumericField* f = d->numeric->get(i);
        if (bits == kMissing) {
            f->setValid(0);
        } else {
            double v = 0.0;
            std::memcpy(&v, &bits, 8);
            f->setValue(v);
        }
        at += 8;
    }
    for (long i = 0; i < d->categoricalCount; ++i) {
        std::int32_t s = 0;
        std::memcpy(&s, at, 4);
        d->categorical->get(i)->setValueByStableIndex(s);
        at += 4;
    }
    return 0;
}

short ZYRLookasideBuffer::writePending(LABdata& d, bool resume) {
    if (d.pendingAt.empty()) {
        return 0;
    }
    const long length = d.recordLength;
    const unsigned int size = static_cast<unsigned int>(length);
    long next = -1;
    short rc = 0;
    errno = 0;
    for (std::size_t i = 0; i < d.pendingAt.size() && rc == 0; ++i) {
        // next starts at -1, so the first record always seeks; C also demands a positioning call
        // when a stream turns from reading to writing. Positions 4, 5, 6 and 9 need two seeks, to
        // 4 and to 9. A record held twice is written twice, and the later version stays.
        const long at = d.pendingAt[i];
        // Records rewritten one after the other are written in one go.
        if ((at != next && ZYRUFile::fseekFixRec(d.file, size, at, SEEK_SET) != 0) ||
            ZYRUFile::fwriteFixRecN(d.pending.data() + static_cast<long>(i) * length, size, 1,
                                    d.file) != 1) {
            rc = -2;
        }
        next = at + 1;
    }
    d.pendingAt.clear();
    d.pending.clear();
    // The flush sends out the buffered bytes and lets the stream turn back to reading. With resume
    // the position returns to the record after the last one read, where getNextRecord goes on;
    // rewindBufferFiles passes false because it moves to the start anyway.
    if (rc == 0 && ZYRUFile::fflushFixRec(d.file) != 0) {
        rc = -2;
    }
    if (rc == 0 && resume && ZYRUFile::fseekFixRec(d.file, size, d.readInPass, SEEK_SET) != 0) {
        rc = -2;
    }
    if (rc != 0 && errno == 0) {
        errno = EIO;
    }
    return rc;
}

void ZYRLookasideBuffer::resetPassCounters() {
    ivInput.readInPass = 0;
    ivInput.writtenInPass = 0;
    ivUpdatable.readInPass = 0;
    ivUpdatable.writtenInPass = 0;
    ivDelivered = 0;
}

short ZYRLookasideBuffer::rewindBufferFiles() {
    if (ivUpdatable.state == 5 && writePending(ivUpdatable, false) != 0) {
        // errno is saved before setError and the message, as either could change it.
        int error = errno;
        setError(ZYR_LAB_WRITE_FAILED);
        reportFileError(2349, ivUpdatable, error);
        return -2;
    }
    // While the updatable buffer fills, the program owes it one writeRecordToUpdatableBuffer for
    // each delivered record, skipped ones included. With 10 delivered and 9 written the pass ends
    // here with an error, since later passes would pair the wrong records.
    if (ivUpdatable.state == 3 && ivUpdatable.writtenInPass != ivDelivered) {
        setError(ZYR_LAB_UPDATABLE_COUNT);
        return ZYRMsg::exception(-2, 0, 2352);
    }
    if (ivUpdatable.state == 3) {
        ivUpdatable.state = 5;
        if (ivExpectedCount == 0) {
            ivExpectedCount = ivUpdatable.writtenInPass;
        }
    }
    if (ivInput.state == 3) {
        ivInput.state = 5;
        long written = ivInput.writtenInPass;
        if (ivExpectedCount >= 0 && written != ivExpectedCount) {
            std::string w = decimal(written);
            std::string e = decimal(ivExpectedCount);
            // Fewer records than expected are just reported, while more also raise a warning;
            // either way the written count becomes the bound of the later passes. With 100
            // expected and 97 written, they end after 97.
            if (written < ivExpectedCount) {
                ZYRMsg::exception(0, 0, 2354, w.c_str(), e.c_str());
            } else {
                setWarning(ZYR_LAB_MORE_RECORDS);
                ZYRMsg::exception(1, 0, 2353, w.c_str(), e.c_str());
            }
        }
        ivExpectedCount = written;
    }
    resetPassCounters();
    // The mark of an empty input goes back to 0, so that the new pass can report its end itself.
    if (ivExpectedCount == -3) {
        ivExpectedCount = 0;
    }
    for (LABbuffertype type : {ZYR_LAB_INPUT, ZYR_LAB_UPDATABLE}) {
        LABdata& d = type == ZYR_LAB_INPUT ? ivInput : ivUpdatable;
        if (d.state == 5 && d.file != nullptr && ZYRUFile::rewindFixRec(d.file) != 0) {
            int error = errno;
            setError(ZYR_LAB_POSITION_FAILED);
            reportFileError(type == ZYR_LAB_INPUT ? 2350 : 2351, d, error);
            return -2;
        }
    }
    // This comes after the step from 3 to 5, so one call moves a buffer a single step: a buffer
    // just created starts to fill in the pass that begins now and is read in the one after it.
    for (LABdata* d : {&ivInput, &ivUpdatable}) {
        if (d->state == 2) {
            d->state = 3;
        }
    }
    return 0;
}

short ZYRLookasideBuffer::open() {
    short rc = ZYRInputFilter::open();
    if (rc < 0) {
        return rc;
    }
    // With the lower input open, its size may be known now. If it is not, the first pass runs
    // without a bound until the lower input ends, and rewindBufferFiles then takes the count of
    // records written to the input buffer.
    if (ivExpectedCount == -1) {
        ivExpectedCount = getInputSize();
        if (ivExpectedCount == -1) {
            setWarning(ZYR_LAB_UNDETERMINED);
            ZYRMsg::exception(0, 0, 2336);
        }
    }
    for (LABbuffertype type : {ZYR_LAB_INPUT, ZYR_LAB_UPDATABLE}) {
        LABdata* d = type == ZYR_LAB_INPUT ? &ivInput : &ivUpdatable;
        if (d->state != 1) {
            continue;
        }
        calcRecsize(d);
        getBufInfo(type);
        if (createBuffer(d) < 0) {
            return -2;
        }
        if (type == ZYR_LAB_UPDATABLE && getRecordNumber() != 0 &&
            getRecordNumber() != ivExpectedCount) {
            setWarning(ZYR_LAB_COUNT_MISMATCH);
            ZYRMsg::exception(1, 0, 2335);
        }
    }
    if (rewindBufferFiles() < 0) {
        return -2;
    }
    return rc;
}

short ZYRLookasideBuffer::fillInputBuffer() {
    if (writeBuffer(ZYR_LAB_INPUT) != 0) {
        int error = errno;
        setError(ZYR_LAB_WRITE_FAILED);
        reportFileError(2394, ivInput, error);
        return -2;
    }
    // Counted even when the buffer has no fields and nothing was written, because the count alone
    // then bounds the later passes.
    ++ivInput.writtenInPass;
    return 0;
}

int ZYRLookasideBuffer::getNextRecord() {
    if (ivErrWarn & 0xff) {
        return 0;
    }
    // The updatable record is read first but does not count as delivered by itself; the input
    // record, from the file or from below, completes it and raises ivDelivered once. The buffers
    // match by position, so a buffer in state 5 has to advance with each delivered record.
    if (ivUpdatable.state == 5) {
        if (reached(ivDelivered, ivExpectedCount)) {
            if (ivExpectedCount == 0) {
                // Notes that an empty input has reported its end, which lets getState return 1
                // although no record was delivered.
                ivExpectedCount = -3;
            }
            return 0;
        }
        if (readBuffer(ZYR_LAB_UPDATABLE) != 0) {
            int error = errno;
            if (ivDelivered != ivExpectedCount) {
                setError(ZYR_LAB_READ_FAILED);
                reportFileError(2347, ivUpdatable, error);
            }
            return 0;
        }
        ++ivUpdatable.readInPass;
    }
    if (ivInput.state == 5) {
        if (reached(ivDelivered, ivExpectedCount)) {
            if (ivExpectedCount == 0) {
                ivExpectedCount = -3;
            }
            return 0;
        }
        if (readBuffer(ZYR_LAB_INPUT) != 0) {
            int error = errno;
            if (ivDelivered != ivExpectedCount) {
                setError(ZYR_LAB_READ_FAILED);
                reportFileError(2393, ivInput, error);
            }
            return 0;
        }
        ++ivInput.readInPass;
        ++ivDelivered;
        return 1;
    }
    if (!pivLowerInput->getNextRecord()) {
        return 0;
    }
    if (ivInput.state == 3 && fillInputBuffer() != 0) {
        return 0;
    }
    ++ivDelivered;
    return 1;
}

short ZYRLookasideBuffer::writeRecordToUpdatableBuffer() {
    LABdata& d = ivUpdatable;
    if (d.state == 3) {
        if (writeBuffer(ZYR_LAB_UPDATABLE) != 0) {
            int error = errno;
            setError(ZYR_LAB_WRITE_FAILED);
            reportFileError(2349, d, error);
            return -2;
        }
        ++d.writtenInPass;
        return 0;
    }
    if (d.state != 5) {
        return -2;
    }
    if (d.recordLength == 0) {
        return 0;
    }
    // Over the record that getNextRecord has just read: kept until the
    // pass ends (or enough are held), so that reading goes on from the
    // stream's buffer. No later read of this pass reaches it again.
    errno = 0;
    if (d.file == nullptr || d.readInPass < 1) {
        setError(ZYR_LAB_WRITE_FAILED);
        reportFileError(2349, d, d.file == nullptr ? EBADF : EINVAL);
        return -2;
    }
    getBufInfo(ZYR_LAB_UPDATABLE);
    packRecord(&d);
    // Positions count from 0 and readInPass from 1: after the third read readInPass is 3 and the
    // record just read lies at position 2.
    d.pendingAt.push_back(d.readInPass - 1);
    d.pending.insert(d.pending.end(), d.record.begin(), d.record.end());
    // At 16384 held records the list goes to the file; with records of 20 bytes that limits the
    // held data to 327680 bytes.
    if (d.pendingAt.size() >= kMaxPending && writePending(d, true) != 0) {
        int error = errno;
        setError(ZYR_LAB_WRITE_FAILED);
        reportFileError(2349, d, error);
        return -2;
    }
    return 0;
}

int ZYRLookasideBuffer::skipRecord(long n) {
    if (ivErrWarn & 0xff) {
        return 0;
    }
    if (reached(ivDelivered, ivExpectedCount)) {
        if (ivExpectedCount == 0) {
            ivExpectedCount = -3;
        }
        return 0;
    }
    if (n < 1) {
        return 1;
    }
    long skipped = 0;
    if (ivInput.state == 5 || ivUpdatable.state == 5) {
        bool inputLimited = false;
        bool updatableLimited = false;
        long take = n;
        for (LABdata* d : {&ivInput, &ivUpdatable}) {
            if (d->state != 5) {
                continue;
            }
            // Each buffer can cut the step to what it has left. With 100 expected, 90 read and n
            // at 20, take becomes 10 and the call returns 0, with the position at the end. Equal
            // remainders set just the first flag, as take is then no longer above left. Both flags
            // set mean that the updatable buffer has fewer records left than the input buffer, so
            // the two are out of step.
            long left = ivExpectedCount - d->readInPass;
            if (take > left) {
                take = left;
                (d == &ivInput ? inputLimited : updatableLimited) = true;
            }
        }
        if (inputLimited && updatableLimited) {
            setError(ZYR_LAB_UPDATABLE_COUNT);
            ZYRMsg::exception(-2, 0, 2352);
            return 0;
        }
        for (LABdata* d : {&ivInput, &ivUpdatable}) {
            if (d->state != 5) {
                continue;
            }
            if (d->recordLength > 0 &&
                (d->file == nullptr ||
                 ZYRUFile::fseekFixRec(d->file, static_cast<unsigned int>(d->recordLength), take,
                                       SEEK_CUR) != 0)) {
                return 0;
            }
            d->readInPass += take;
        }
        if (ivInput.state == 5) {
            skipped = take;
        } else {
            // The input values of the skipped records still come from below.
            long before = pivLowerInput->getRecordNumber();
            pivLowerInput->skipRecord(take);
            skipped = pivLowerInput->getRecordNumber() - before;
        }
    } else if (ivInput.state == 3) {
        // The records are read one by one here and not skipped below, since the later passes need
        // them in the file.
        while (skipped < n && pivLowerInput->getNextRecord()) {
            if (fillInputBuffer() != 0) {
                break;
            }
            ++skipped;
        }
    } else {
        long before = pivLowerInput->getRecordNumber();
        int rc = pivLowerInput->skipRecord(n);
        skipped = rc == 1 ? n : pivLowerInput->getRecordNumber() - before;
    }
    ivDelivered += skipped;
    return skipped == n ? 1 : 0;
}

short ZYRLookasideBuffer::rewind() {
    bool wasFilling = ivInput.state == 3;
    if (wasFilling && pivLowerInput->getState() == 0) {
        // The program ended the first pass early: the file still gets every
        // record.
        while (pivLowerInput->getNextRecord()) {
            if (fillInputBuffer() != 0) {
                return -2;
            }
        }
    }
    // The remaining records have to be in the file before this call, which takes the written count
    // as final and ends the filling. The loop above leaves ivDelivered alone, since the program
    // never received those records.
    if (rewindBufferFiles() < 0) {
        return -2;
    }
    if (ivInput.state == 5) {
        // From now on the input values come from the file, so the lower input goes back once,
        // after the filling pass, and is left alone by later rewinds.
        if (wasFilling) {
            pivLowerInput->rewind();
        }
        return 0;
    }
    return pivLowerInput->rewind();
}

long ZYRLookasideBuffer::getState() const {
    if (ivErrWarn & 0xff) {
        return 2;
    }
    if (ivInput.state != 5) {
        return pivLowerInput->getState();
    }
    // The pass is at its end when the records read reach the expected count. A count of 0 is
    // excluded because 0 read would equal it before the first call; an empty input reaches its end
    // through -3 instead.
    if ((ivExpectedCount != 0 && ivInput.readInPass == ivExpectedCount) || ivExpectedCount == -3) {
        return 1;
    }
    return 0;
}

long ZYRLookasideBuffer::getRecordNumber() const {
    return ivInput.state == 5 ? ivDelivered : pivLowerInput->getRecordNumber();
}

long ZYRLookasideBuffer::getInputSize() {
    if (ivExpectedCount == -3) {
        return 0;
    }
    if (ivExpectedCount != -2 && ivExpectedCount != -1) {
        return ivExpectedCount;
    }
    return pivLowerInput->getInputSize();
}

void ZYRLookasideBuffer::killBuffer(LABbuffertype type) {
    LABdata& d = type == ZYR_LAB_INPUT ? ivInput : ivUpdatable;
    if (d.file != nullptr) {
        std::fclose(d.file);
        d.file = nullptr;
    }
    if (d.fileName != nullptr) {
        delete[] d.fileName;
        d.fileName = nullptr;
    }
    delete d.numeric;
    delete d.categorical;
    d.numeric = nullptr;
    d.categorical = nullptr;
    d.numericCount = 0;
    d.categoricalCount = 0;
    d.readInPass = 0;
    d.writtenInPass = 0;
    d.recordLength = 0;
    // State 0 lets chooseFields accept fields for this buffer again. Rewrites still held are
    // dropped along with the file they were meant for, and ivExpectedCount stays as it is.
    d.state = 0;
    d.pendingAt.clear();
    d.pending.clear();
}

short ZYRLookasideBuffer::closeUpdatableBuffer() {
    killBuffer(ZYR_LAB_UPDATABLE);
    return 0;
}

short ZYRLookasideBuffer::useBuffer(int use) {
    if (use != 1) {
        killBuffer(ZYR_LAB_INPUT);
        killBuffer(ZYR_LAB_UPDATABLE);
        return 0;
    }
    static const char* const where = "ZYRLookasidebuffer::useBuffer()";
    // With use at 1 nothing is switched: the states are checked, warnings are given, and the call
    // returns 0 in either case. States 1 and 2 have fields but no filling pass yet; counters above
    // 0 mean that a pass is already under way.
    long s = ivInput.state;
    if (s != 0 && s != 3 && s != 5) {
        setWarning(ZYR_LAB_UNUSABLE);
        ZYRMsg::exception(1, 0, 2343, where);
    } else if ((s == 3 || s == 5) && (ivInput.readInPass > 0 || ivDelivered > 0)) {
        setWarning(ZYR_LAB_COUNT_MISMATCH);
        ZYRMsg::exception(1, 0, 2335);
    }
    s = ivUpdatable.state;
    if (s == 0) {
        return 0;
    }
    if (s != 3 && s != 5) {
        setWarning(ZYR_LAB_UNUSABLE);
        ZYRMsg::exception(1, 0, 2344, where);
    } else if (ivUpdatable.readInPass > 0 || ivDelivered > 0) {
        setWarning(ZYR_LAB_COUNT_MISMATCH);
        ZYRMsg::exception(1, 0, 2335);
    }
    return 0;
}

void ZYRLookasideBuffer::close() {
    killBuffer(ZYR_LAB_INPUT);
    killBuffer(ZYR_LAB_UPDATABLE);
    // With -2, getInputSize asks the lower input again, so fields chosen after a close do not
    // inherit the old count.
    ivExpectedCount = -2;
    ivDelivered = 0;
    ZYRInputFilter::close();
}
