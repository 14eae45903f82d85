// ZYRExpressionPairMember: the settings classes whose one parameter is a list
// of (expression, new field name) pairs, written once: the check (a list, and
// no empty value), the lines in the mining-base text and the parameter file
// (the same lines: the count, then each pair's two values) and the printed
// form. The expressions are the user's SQL, written as they stand.
//
// A member class D derives from ZYRExpressionPairMember<D, Pair>, supplies
// what ZYRProcessingMember asks for except the five static functions, and
//   static constexpr long cvEmptyListMsg;        the list is empty
//   static constexpr long cvEmptyExpressionMsg;  a pair has no expression
//   static constexpr const char* cvCountLabel;   printed before the count
//   static constexpr const char* cvExpressionLabel;  printed before each
//                                                    expression
#ifndef ZYR_API_PREP_ZYREXPRESSIONPAIRMEMBER_H
#define ZYR_API_PREP_ZYREXPRESSIONPAIRMEMBER_H

#include "api/prep/ZYRProcessingLines.h"
#include "api/prep/ZYRProcessingMember.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

template <class D, class Pair>
class ZYRExpressionPairMember : public ZYRProcessingMember<D, std::vector<Pair>> {
public:
    using Own = std::vector<Pair>;
    using ZYRProcessingMember<D, Own>::ZYRProcessingMember;
    using ZYRProcessingSettings::checkParameters;

    static short checkParameters(const Own& list) {
        // A pair without a field name is refused with the same number in
        // every member.
        constexpr long emptyFieldNameMsg = 4692;
        if (list.empty())
            return assignException(ZYRBase::pcvException, -1, D::cvEmptyListMsg);
        for (const Pair& item : list) {
            if (item.expression.empty())
                return assignException(ZYRBase::pcvException, -1, D::cvEmptyExpressionMsg);
            if (item.fieldName.empty())
                return assignException(ZYRBase::pcvException, -1, emptyFieldNameMsg);
        }
        // Each value is one line of the texts; a line break would add lines.
        for (const Pair& item : list)
            if (ZYRProcessingSettings::refuseLineBreaks({&item.expression, &item.fieldName}) < 0)
                return -1;
        return 0;
    }

    static void saveOwn(std::ostream& out, const Own& list) { writeParameters(out, list); }

    // A count that promises more pairs than the text holds ends at the first
    // line that cannot be read; that pair stays, incomplete, for the check to
    // refuse.
    static void readOwn(std::istream& in, Own& list) {
        list.clear();
        const long count = zyrReadNumber(in);
        for (long i = 0; i < count; ++i) {
            Pair item;
            bool complete = zyrReadLine(in, item.expression);
            complete = complete && zyrReadLine(in, item.fieldName);
            list.push_back(item);
            if (!complete)
                break;
        }
    }

    static void writeParameters(std::ostream& out, const Own& list) {
        out << list.size() << '\n';
        for (const Pair& item : list) {
            out << item.expression << '\n';
            out << item.fieldName << '\n';
        }
    }

    static void printOwn(std::ostream& out, const Own& list) {
        out << ZYRProcessingSettings::label(D::cvCountLabel) << list.size() << '\n';
        for (const Pair& item : list) {
            out << ZYRProcessingSettings::label(D::cvExpressionLabel) << item.expression << '\n';
            out << ZYRProcessingSettings::label("new field name:") << item.fieldName << '\n';
        }
        out << '\n';
    }
};

#endif
