// partask: a program that links nothing but the parallel runtime. Every task
// writes a few lines (a long one and an empty one among them) on the stream
// that the run frame gives it; finish joins the per-task files into the
// result file in rank order.
//
//     partask [runtime options] <result file | -> [fail | fail0]
//
// "-" ends without a result file; "fail" makes the last task end the job
// through the run frame's abort (status -2) instead of finishing, "fail0"
// the same with status 0. Exit 0 after a complete join, 3 when finish
// reported a failure, 2 when MPI did not start.
#include "mining/parallel/ParAlg.h"

#include <cstring>
#include <ostream>
#include <string>

int main(int argc, char** argv) {
    std::ostream* out = ParAlg::init(argc, argv);
    if (out == nullptr) {
        return 2;
    }
    const char* name = argc > 1 && std::strcmp(argv[1], "-") != 0 ? argv[1] : nullptr;
    const int r = ParAlg::_myrank;
    *out << "node " << r << " of " << ParAlg::_gsize << "\n"
         << "\n"
         << "node " << r << " " << std::string(300, static_cast<char>('a' + r % 26)) << "\n"
         << "node " << r << " end\n";
    out->flush();
    if (argc > 2 && r == ParAlg::_gsize - 1) {
        if (std::strcmp(argv[2], "fail") == 0) {
            ParAlg::abort(-2);
        }
        if (std::strcmp(argv[2], "fail0") == 0) {
            ParAlg::abort(0);
        }
    }
    return ParAlg::finish(name) == 1 ? 0 : 3;
}
