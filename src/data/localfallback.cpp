#include "data/localfallback.h"

#include <cerrno>
#include <ibase.h>

namespace LocalFallback {

bool NoServerAnswered(const QVector<intptr_t>& codes, int systemError) {
    // The client's words for "connect() to the server's port failed":
    // isc_network_error followed by isc_net_connect_err, and nothing else.
    if (codes.isEmpty() || codes.first() != isc_network_error)
        return false;
    for (intptr_t code : codes) {
        if (code != isc_network_error && code != isc_net_connect_err)
            return false;
    }
    if (!codes.contains(isc_net_connect_err))
        return false;
    // Refused is "nothing listens"; a time-out or an unreachable network is
    // not something this computer's own server would cause.
    return systemError == 0 || systemError == ECONNREFUSED;
}

bool NoServerAnswered(const intptr_t* status) {
    QVector<intptr_t> codes;
    int systemError = 0;
    if (!status)
        return false;
    for (const intptr_t* p = status; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        switch (kind) {
        case isc_arg_gds:
            codes.append(*p++);
            break;
        case isc_arg_unix:
            systemError = static_cast<int>(*p++);
            break;
        case isc_arg_cstring: // length and text
            p += 2;
            break;
        default: // one value: string, number, interpreted text, SQLSTATE, warning
            ++p;
            break;
        }
    }
    return NoServerAnswered(codes, systemError);
}

} // namespace LocalFallback
