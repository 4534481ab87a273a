// The pseudo terminal that a remote process may ask for: its type, size and
// terminal modes (RFC 4254, section 8 opcodes mapped to values).
#pragma once

#include <QByteArray>
#include <QHash>

namespace Ssh {

// Plain values that describe the wanted terminal; SshRemoteProcess::requestTerminal() stores a
// copy, which goes out with the start requests. The defaults give a vt100 of 24 rows and 80
// columns with no modes set.
class SshPseudoTerminal
{
public:
    // The numbers are the protocol's opcodes and must not be renumbered. Many of the names are
    // also macros of <termios.h>, which would rewrite them if it were included first.
    enum Mode : quint8 {
        VINTR = 1, VQUIT = 2, VERASE = 3, VKILL = 4, VEOF = 5, VEOL = 6, VEOL2 = 7,
        VSTART = 8, VSTOP = 9, VSUSP = 10, VDSUSP = 11, VREPRINT = 12, VWERASE = 13,
        VLNEXT = 14, VFLUSH = 15, VSWTCH = 16, VSTATUS = 17, VDISCARD = 18,
        IGNPAR = 30, PARMRK = 31, INPCK = 32, ISTRIP = 33, INLCR = 34, IGNCR = 35,
        ICRNL = 36, IUCLC = 37, IXON = 38, IXANY = 39, IXOFF = 40, IMAXBEL = 41,
        ISIG = 50, ICANON = 51, XCASE = 52, ECHO = 53, ECHOE = 54, ECHOK = 55,
        ECHONL = 56, NOFLSH = 57, TOSTOP = 58, IEXTEN = 59, ECHOCTL = 60, ECHOKE = 61,
        PENDIN = 62, OPOST = 70, OLCUC = 71, ONLCR = 72, OCRNL = 73, ONOCR = 74,
        ONLRET = 75, CS7 = 90, CS8 = 91, PARENB = 92, PARODD = 93,
        TTY_OP_ISPEED = 128, TTY_OP_OSPEED = 129
    };
    using ModeMap = QHash<Mode, quint32>;

    explicit SshPseudoTerminal(const QByteArray &termType = "vt100", int rowCount = 24,
                               int columnCount = 80)
        : termType(termType), rowCount(rowCount), columnCount(columnCount) {}

    QByteArray termType;
    int rowCount;
    int columnCount;
    ModeMap modes;
};

} // namespace Ssh
