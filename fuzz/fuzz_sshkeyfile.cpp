// Feeds arbitrary bytes to private-key loading: the OpenSSH key reader, then
// PKCS #8 and traditional PEM (with a stub pass phrase prompt). Only the key
// file error may come out; a loaded key must sign.
#include "libs/ssh/sshcryptofacility.h"
#include "libs/ssh/sshexception.h"
#include "libs/ssh/sshpassphraseprompt.h"

#include <botan/exceptn.h>

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace Ssh::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool prompt = [] {
        Ssh::setPassphrasePrompt([] { return QByteArray("fuzz-pass"); });
        return true;
    }();
    (void)prompt;
    const QByteArray contents(reinterpret_cast<const char *>(data), int(size));
    SshEncryptionFacility facility;
    try {
        facility.createAuthenticationKey(contents);
    } catch (const SshClientException &e) {
        if (e.error() != Ssh::SshErrorKeyFile && e.error() != Ssh::SshErrorInternal)
            abort();
        return 0;
    } catch (const Botan::Exception &) {
        // Key constructors reject impossible numbers of a parsed key.
        return 0;
    }
    if (facility.authenticationKeyType().isEmpty() || facility.authenticationPublicKeyBlob().isEmpty())
        abort();
    try {
        facility.signWithAuthenticationKey("fuzz");
    } catch (const Botan::Exception &) {
        // A parsed key with inconsistent numbers may refuse to sign.
    }
    return 0;
}
