// Private key files made by ssh-keygen and openssl, the OpenSSH key reader,
// the cipher/MAC/key-derivation facilities against Python's hashlib and
// cryptography, and the known-hosts database.
#include "support/fulldisk.h"
#include "support/peers.h"
#include "support/reference.h"
#include "support/wirebuilder.h"

#include <libs/ssh/opensshkeyfilereader.h>
#include <libs/ssh/sshcryptofacility.h>
#include <libs/ssh/sshexception.h>
#include <libs/ssh/sshhostkeydatabase.h>
#include <libs/ssh/sshincomingpacket.h>
#include <libs/ssh/sshoutgoingpacket.h>
#include <libs/ssh/sshpacketparser.h>
#include <libs/ssh/sshpassphraseprompt.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <botan/auto_rng.h>
#include <botan/der_enc.h>
#include <botan/ed25519.h>
#include <botan/rsa.h>

#include <csignal>

using namespace Ssh;
using namespace Ssh::Internal;
using namespace WireBuilder;

namespace {

const char PassPhrase[] = "Orvel-pass";

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Loads a key file; "ok TYPE" or "error KIND: TEXT".
QString load(SshEncryptionFacility &facility, const QByteArray &contents)
{
    try {
        facility.createAuthenticationKey(contents);
        return "ok " + QString::fromLatin1(facility.authenticationKeyType());
    } catch (const SshClientException &e) {
        return QString("error %1: %2").arg(int(e.error())).arg(e.errorString());
    }
}

QString load(const QByteArray &contents)
{
    SshEncryptionFacility facility;
    return load(facility, contents);
}

// An OpenSSH container around a private section, as OpenSSH writes it.
QByteArray openSshFile(const QByteArray &privateSection, const QByteArray &cipher = "none",
                       const QByteArray &kdf = "none", const QByteArray &kdfOptions = QByteArray(),
                       quint32 keyCount = 1, const QByteArray &magic = "openssh-key-v1")
{
    QByteArray body = magic + QByteArray(1, 0) + str(cipher) + str(kdf) + str(kdfOptions)
        + u32(keyCount);
    for (quint32 i = 0; i < keyCount; ++i)
        body += str("public key " + QByteArray::number(i));
    body += str(privateSection);
    QByteArray text = "-----BEGIN OPENSSH PRIVATE KEY-----\n";
    const QByteArray b64 = body.toBase64();
    for (int i = 0; i < b64.size(); i += 70)
        text += b64.mid(i, 70) + '\n';
    return text + "-----END OPENSSH PRIVATE KEY-----\n";
}

struct Ed25519Material
{
    QByteArray seed;
    QByteArray pub;
};

Ed25519Material newEd25519()
{
    Botan::AutoSeeded_RNG rng;
    Botan::Ed25519_PrivateKey key(rng);
    const auto &priv = key.get_private_key();
    return {QByteArray(reinterpret_cast<const char *>(priv.data()), 32),
            QByteArray(reinterpret_cast<const char *>(key.get_public_key().data()), 32)};
}

QByteArray ed25519Section(const Ed25519Material &k, quint32 check2 = 0x01020304,
                          const QByteArray &secretPublicHalf = QByteArray(),
                          const QByteArray &padding = "\x01\x02\x03")
{
    return u32(0x01020304) + u32(check2) + str("ssh-ed25519") + str(k.pub)
        + str(k.seed + (secretPublicHalf.isNull() ? k.pub : secretPublicHalf)) + str("comment")
        + padding;
}

QByteArray toPem(const char *label, const std::vector<uint8_t> &der, const QByteArray &lineEnd = "\n")
{
    QByteArray text = QByteArray("-----BEGIN ") + label + "-----" + lineEnd;
    const QByteArray b64 = QByteArray(reinterpret_cast<const char *>(der.data()), int(der.size())).toBase64();
    for (int i = 0; i < b64.size(); i += 64)
        text += b64.mid(i, 64) + lineEnd;
    return text + "-----END " + label + "-----" + lineEnd;
}

SshKeyExchangeOutcome fixedExchange(const QByteArray &hashName, const QByteArray &cipher,
                                    const QByteArray &mac)
{
    SshKeyExchangeOutcome kex;
    kex.sharedSecret = AbstractSshPacket::encodeMpInt(Botan::BigInt("0x8f3a9c2b11d4e5f60718293a4b5c6d7e"));
    kex.exchangeHash = QByteArray::fromHex("00112233445566778899aabbccddeeff0011223344556677");
    kex.hashName = hashName;
    kex.clientToServerCipher = kex.serverToClientCipher = cipher;
    kex.clientToServerMac = kex.serverToClientMac = mac;
    return kex;
}

} // namespace

class SshKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keyFiles_data();
    void keyFiles();
    void signaturesVerifyInPython();
    void keyCaching();
    void publicKeyRequests();
    void openSshContainer_data();
    void openSshContainer();
    void pemEdgeCases_data();
    void pemEdgeCases();
    void keyMaterial();
    void sealedPacketsAgainstPython_data();
    void sealedPacketsAgainstPython();
    void tamperedPacketsFail();
    void keylessAndBadLengths();
    void knownHosts_data();
    void knownHosts();
    void knownHostsRoundTrip();
    void knownHostsFailedWriteKeepsOldFile();
    void knownHostsFullDiskKeepsOldFile();

private:
    QTemporaryDir m_dir;
    QStringList m_keyNames;
    int m_promptCalls = 0;
};

void SshKeysTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    setPassphrasePrompt([this] {
        ++m_promptCalls;
        return QByteArray(PassPhrase);
    });
    QString error;
    const QList<QStringList> types{{"rsa2048", "-t", "rsa", "-b", "2048"},
                                   {"rsa3072", "-t", "rsa", "-b", "3072"},
                                   {"dsa", "-t", "dsa"},
                                   {"ecdsa256", "-t", "ecdsa", "-b", "256"},
                                   {"ecdsa384", "-t", "ecdsa", "-b", "384"},
                                   {"ecdsa521", "-t", "ecdsa", "-b", "521"},
                                   {"ed25519", "-t", "ed25519"}};
    for (const QStringList &t : types) {
        const QString base = m_dir.filePath(t.first());
        QStringList args = t.mid(1);
        args << "-q" << "-N" << "" << "-C" << "test key" << "-f" << base + "_openssh";
        QVERIFY2(!Reference::run("ssh-keygen", args, &error).isNull(), qPrintable(error));
        m_keyNames << t.first() + "_openssh";
        // The same key converted to each form, plain and with a pass phrase.
        for (const QString &form : {QString("openssh"), QString("PEM"), QString("PKCS8")}) {
            for (const bool encrypted : {false, true}) {
                if (form == "openssh" && !encrypted)
                    continue;
                const QString name = t.first() + '_' + form.toLower() + (encrypted ? "_enc" : "");
                QFile::copy(base + "_openssh", m_dir.filePath(name));
                QStringList conv{"-q", "-p", "-P", "", "-N", encrypted ? PassPhrase : "", "-f",
                                 m_dir.filePath(name)};
                if (form != "openssh")
                    conv << "-m" << form;
                QVERIFY2(!Reference::run("ssh-keygen", conv, &error).isNull(), qPrintable(error));
                QFile::copy(base + "_openssh.pub", m_dir.filePath(name) + ".pub");
                m_keyNames << name;
            }
        }
    }
    // Encrypted PKCS #8 written by openssl.
    for (const QStringList &g : {QStringList{"rsa_openssl_enc", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048"},
                                 QStringList{"ecdsa_openssl_enc", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-384"}}) {
        const QString path = m_dir.filePath(g.first());
        QStringList args{"genpkey"};
        args << g.mid(1) << "-aes-128-cbc" << "-pass" << QString("pass:") + PassPhrase << "-out" << path;
        QVERIFY2(!Reference::run("openssl", args, &error).isNull(), qPrintable(error));
        const QByteArray pub = Reference::run("ssh-keygen", {"-y", "-P", PassPhrase, "-f", path}, &error);
        QVERIFY2(!pub.isNull(), qPrintable(error));
        writeFile(path + ".pub", pub);
        m_keyNames << g.first();
    }
}

void SshKeysTest::keyFiles_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : qAsConst(m_keyNames))
        QTest::newRow(qPrintable(name)) << name;
}

void SshKeysTest::keyFiles()
{
    QFETCH(QString, name);
    const QString path = m_dir.filePath(name);
    const QByteArray contents = readFile(path);
    QVERIFY(!contents.isEmpty());
    const QList<QByteArray> pub = readFile(path + ".pub").split(' ');
    QVERIFY(pub.size() >= 2);

    const bool encrypted = name.endsWith("_enc");
    const bool openSshForm = contents.startsWith("-----BEGIN OPENSSH PRIVATE KEY-----");
    const bool traditionalPem = contents.startsWith("-----BEGIN RSA PRIVATE KEY-----")
        || contents.startsWith("-----BEGIN DSA PRIVATE KEY-----")
        || contents.startsWith("-----BEGIN EC PRIVATE KEY-----");

    SshEncryptionFacility facility;
    const int promptsBefore = m_promptCalls;
    const QString result = load(facility, contents);
    if (encrypted && openSshForm) {
        // The refusal says how to convert the key, ssh-keygen keeping
        // Ed25519 keys in this format.
        const QString advice = name.startsWith("ed25519")
            ? "ssh-keygen keeps an Ed25519 key in it: use an RSA or ECDSA key converted to PKCS #8 "
              "(ssh-keygen -p -m PKCS8 -f FILE), whose pass phrase is asked for."
            : "Convert the key to PKCS #8 (ssh-keygen -p -m PKCS8 -f FILE), whose pass phrase is asked for.";
        QCOMPARE(result, "error 5: Processing OpenSSH private key file failed: Encrypted keys are currently "
                         "not supported in this format. " + advice);
        return;
    }
    if (encrypted && traditionalPem) {
        // Refused for what it is, without asking for the pass phrase.
        QCOMPARE(result, QString("error 5: Decoding of private key file failed: Encrypted PEM keys are "
                                 "not read. Convert the key to PKCS #8 (ssh-keygen -p -m PKCS8 -f FILE), "
                                 "whose pass phrase is asked for."));
        QCOMPARE(m_promptCalls, promptsBefore);
        return;
    }
    QCOMPARE(result, "ok " + QString::fromLatin1(pub.at(0)));
    QCOMPARE(facility.authenticationPublicKeyBlob().toBase64(), pub.at(1).trimmed());
    if (encrypted)
        QVERIFY(m_promptCalls > promptsBefore); // encrypted PKCS #8 asked for the pass phrase
}

void SshKeysTest::signaturesVerifyInPython()
{
    const QByteArray data = "data to sign \x01\x02\xff";
    QStringList lines;
    QStringList loaded;
    for (const QString &name : qAsConst(m_keyNames)) {
        SshEncryptionFacility facility;
        if (!load(facility, readFile(m_dir.filePath(name))).startsWith("ok"))
            continue;
        const QByteArray sig = facility.signWithAuthenticationKey(data);
        // Without keys the session identifier is empty: string("") || data is signed.
        lines << QString("%1 %2 %3 %4").arg(name, m_dir.filePath(name) + ".pub",
                                            QString((QByteArray(4, 0) + data).toHex()),
                                            QString(sig.toHex()));
        loaded << name;
    }
    QVERIFY(loaded.size() >= 20);
    const QStringList results = Reference::python("verify", lines);
    QCOMPARE(results.size(), loaded.size());
    for (int i = 0; i < results.size(); ++i) {
        const QString expectedName = loaded.at(i).startsWith("rsa") ? "rsa-sha2-512"
            : loaded.at(i).startsWith("ed25519")                    ? "ssh-ed25519"
            : loaded.at(i).startsWith("dsa")                        ? "ssh-dss"
                                                                    : "ecdsa-sha2-nistp";
        QVERIFY2(results.at(i).startsWith(loaded.at(i) + " ok " + expectedName),
                 qPrintable(results.at(i)));
    }
}

void SshKeysTest::keyCaching()
{
    SshEncryptionFacility facility;
    const QByteArray ecdsa = readFile(m_dir.filePath("ecdsa256_openssh"));
    const QByteArray ed = readFile(m_dir.filePath("ed25519_openssh"));
    QCOMPARE(load(facility, ecdsa), QString("ok ecdsa-sha2-nistp256"));
    const QByteArray blob = facility.authenticationPublicKeyBlob();
    QCOMPARE(load(facility, ecdsa), QString("ok ecdsa-sha2-nistp256"));
    QCOMPARE(facility.authenticationPublicKeyBlob(), blob);
    QCOMPARE(load(facility, ed), QString("ok ssh-ed25519"));
    QVERIFY(facility.authenticationPublicKeyBlob() != blob);
    // A failed load leaves no key type; the next load tries again.
    QVERIFY(load(facility, "garbage").startsWith("error 5"));
    QVERIFY(facility.authenticationKeyType().isEmpty());
    QCOMPARE(load(facility, ed), QString("ok ssh-ed25519"));
}

void SshKeysTest::publicKeyRequests()
{
    QStringList verifyLines;
    for (const char *name : {"rsa2048_openssh", "ed25519_openssh", "ecdsa384_pkcs8"}) {
        SshEncryptionFacility facility;
        QVERIFY(load(facility, readFile(m_dir.filePath(name))).startsWith("ok"));
        quint32 seqNr = 0;
        SshOutgoingPacket packet(facility, seqNr);

        // The query names the key's signature algorithm and carries its blob.
        packet.generatePublicKeyQueryPacket("alice", "ssh-connection",
                                            facility.authenticationPublicKeyBlob());
        QByteArray payload = packet.payload();
        quint32 offset = 1;
        QCOMPARE(SshPacketParser::readString(payload, &offset), QByteArray("alice"));
        QCOMPARE(SshPacketParser::readString(payload, &offset), QByteArray("ssh-connection"));
        QCOMPARE(SshPacketParser::readString(payload, &offset), QByteArray("publickey"));
        QCOMPARE(SshPacketParser::readBool(payload, &offset), false);
        const QByteArray algorithm = SshPacketParser::readString(payload, &offset);
        QCOMPARE(algorithm, QByteArray(name).startsWith("rsa") ? QByteArray("rsa-sha2-512")
                                                              : facility.authenticationKeyType());
        QCOMPARE(SshPacketParser::readString(payload, &offset), facility.authenticationPublicKeyBlob());
        QCOMPARE(int(offset), payload.size());

        // The signed request with the key file's key: the signature covers
        // string(session id) and the payload up to the key blob.
        packet.generatePublicKeyAuthPacket("alice", "ssh-connection", QByteArray(), QByteArray());
        payload = packet.payload();
        offset = 1;
        for (int i = 0; i < 3; ++i)
            SshPacketParser::readString(payload, &offset);
        QCOMPARE(SshPacketParser::readBool(payload, &offset), true);
        QCOMPARE(SshPacketParser::readString(payload, &offset), algorithm);
        QCOMPARE(SshPacketParser::readString(payload, &offset), facility.authenticationPublicKeyBlob());
        const QByteArray signedPart = payload.left(int(offset));
        const QByteArray signature = SshPacketParser::readString(payload, &offset);
        QCOMPARE(int(offset), payload.size());
        verifyLines << QString("%1 %2 %3 %4").arg(name, m_dir.filePath(name) + ".pub",
                                                  QString((QByteArray(4, 0) + signedPart).toHex()),
                                                  QString(signature.toHex()));
    }
    const QStringList results = Reference::python("verify", verifyLines);
    QCOMPARE(results, QStringList({"rsa2048_openssh ok rsa-sha2-512", "ed25519_openssh ok ssh-ed25519",
                                   "ecdsa384_pkcs8 ok ecdsa-sha2-nistp384"}));
}

void SshKeysTest::openSshContainer_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("expected");

    const Ed25519Material k = newEd25519();
    const QByteArray good = openSshFile(ed25519Section(k));
    const QString prefix = "error 5: Processing OpenSSH private key file failed: ";
    QTest::newRow("Ed25519 key") << good << "ok ssh-ed25519";
    QTest::newRow("public half of the secret differs")
        << openSshFile(ed25519Section(k, 0x01020304, newEd25519().pub)) << prefix + "Verification failed.";
    QTest::newRow("CRLF line ends go to the other forms")
        << QByteArray(good).replace("\n", "\r\n")
        << "error 5: Decoding of private key file failed: Format not understood.";
    QTest::newRow("end marker without its line feed") << good.left(good.size() - 1)
                                                      << prefix + "Unexpected end-of-file marker.";
    QTest::newRow("empty line after the end marker") << good + "\n" << prefix + "Unexpected end-of-file marker.";
    QTest::newRow("cipher none with a KDF name is read normally")
        << openSshFile(ed25519Section(k), "none", "bcrypt", "junk") << "ok ssh-ed25519";
    QTest::newRow("bcrypt with a 16-byte salt")
        << openSshFile(ed25519Section(k), "aes256-ctr", "bcrypt", str(QByteArray(16, 's')) + u32(16))
        << prefix + "Encrypted keys are currently not supported in this format. Convert the key to PKCS #8 "
                    "(ssh-keygen -p -m PKCS8 -f FILE), whose pass phrase is asked for.";
    QTest::newRow("salt of 15 bytes")
        << openSshFile(ed25519Section(k), "aes256-ctr", "bcrypt", str(QByteArray(15, 's')) + u32(16))
        << prefix + "Invalid salt size 15.";
    QTest::newRow("unknown KDF")
        << openSshFile(ed25519Section(k), "aes256-ctr", QByteArray("scrypt\0x", 8), str(QByteArray(16, 's')) + u32(16))
        << prefix + "Unexpected key derivation function 'scrypt'.";
    QTest::newRow("zero keys declared") << openSshFile(ed25519Section(k), "none", "none", {}, 0) << "ok ssh-ed25519";
    QTest::newRow("two keys declared") << openSshFile(ed25519Section(k), "none", "none", {}, 2) << "ok ssh-ed25519";
    QTest::newRow("check integers differ") << openSshFile(ed25519Section(k, 7)) << prefix + "Verification failed.";
    QTest::newRow("any padding bytes") << openSshFile(ed25519Section(k, 0x01020304, {}, "\xff\x00\x7f")) << "ok ssh-ed25519";
    QTest::newRow("unsupported key type")
        << openSshFile(u32(1) + u32(1) + str(QByteArray("ssh-xyz\0abc", 11)) + str("x"))
        << prefix + "Private key type 'ssh-xyz' is not supported.";
    QTest::newRow("wrong magic") << openSshFile(ed25519Section(k), "none", "none", {}, 1, "openssh-key-v2")
                                 << prefix + "Unexpected magic string.";
    const QByteArray section = ed25519Section(k);
    for (int cut : {1, 20, 60, 100})
        QTest::addRow("private section cut to %d bytes", cut)
            << openSshFile(section.left(cut)) << prefix + "Parse error.";
    const QByteArray body = QByteArray::fromBase64(good.mid(36, good.size() - 36 - 34));
    QTest::newRow("body truncated in the public keys")
        << QByteArray("-----BEGIN OPENSSH PRIVATE KEY-----\n" + body.left(50).toBase64()
                      + "\n-----END OPENSSH PRIVATE KEY-----\n")
        << prefix + "Parse error.";
}

void SshKeysTest::openSshContainer()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);
    QCOMPARE(load(contents), expected);
}

void SshKeysTest::pemEdgeCases_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("expected");

    const QByteArray pem = readFile(m_dir.filePath("rsa2048_pem"));
    const QByteArray ecPem = readFile(m_dir.filePath("ecdsa256_pem"));
    const QString notUnderstood = "error 5: Decoding of private key file failed: Format not understood.";
    QTest::newRow("several empty lines at the end") << pem + "\n\n\n" << "ok ssh-rsa";
    QTest::newRow("empty lines only") << QByteArray("\n\n\n") << notUnderstood;
    QTest::newRow("CRLF boundaries") << QByteArray(pem).replace("\n", "\r\n") << notUnderstood;
    QTest::newRow("EC key") << ecPem << "ok ecdsa-sha2-nistp256";

    // An EC key whose version is 0 instead of 1.
    const QList<QByteArray> ecLines = ecPem.trimmed().split('\n');
    QByteArray der = QByteArray::fromBase64(ecLines.mid(1, ecLines.size() - 2).join());
    const int versionAt = der.indexOf(QByteArray("\x02\x01\x01", 3));
    QVERIFY(versionAt >= 0 && versionAt < 6);
    der[versionAt + 2] = 0;
    QTest::newRow("EC key with version 0")
        << toPem("EC PRIVATE KEY", std::vector<uint8_t>(der.begin(), der.end())) << notUnderstood;

    // A traditional RSA key whose private exponent is zero.
    Botan::AutoSeeded_RNG rng;
    Botan::RSA_PrivateKey rsa(rng, 1024);
    std::vector<uint8_t> zeroD;
    Botan::DER_Encoder(zeroD).start_cons(Botan::SEQUENCE)
        .encode(size_t(0)).encode(rsa.get_n()).encode(rsa.get_e()).encode(Botan::BigInt(0))
        .encode(rsa.get_p()).encode(rsa.get_q()).encode(Botan::BigInt(1)).encode(Botan::BigInt(1))
        .encode(Botan::BigInt(1)).end_cons();
    QTest::newRow("zero parameter")
        << toPem("RSA PRIVATE KEY", zeroD)
        << "error 5: Decoding of private key file failed: Invalid zero parameter.";
    QTest::newRow("mismatched boundaries")
        << QByteArray(pem).replace("END RSA PRIVATE KEY", "END DSA PRIVATE KEY") << notUnderstood;
    QTest::newRow("body cut in half")
        << pem.left(pem.size() / 2) + "\n-----END RSA PRIVATE KEY-----\n" << notUnderstood;
}

void SshKeysTest::pemEdgeCases()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);
    QCOMPARE(load(contents), expected);
}

void SshKeysTest::keyMaterial()
{
    struct Case
    {
        QByteArray hash;
        QByteArray cipher;
        QByteArray mac;
    };
    QStringList lines;
    QStringList ours;
    for (const Case &c : {Case{"SHA-1", "aes256-ctr", "hmac-sha1"},
                          Case{"SHA-256", "aes128-ctr", "hmac-sha2-512"},
                          Case{"SHA-512", "3des-cbc", "hmac-sha2-384"}}) {
        const SshKeyExchangeOutcome kex = fixedExchange(c.hash, c.cipher, c.mac);
        SshEncryptionFacility facility;
        const QString pyHash = QString(c.hash).remove('-').toLower();
        for (const auto &[letter, length] : {std::make_pair('A', 16u), std::make_pair('C', 32u),
                                             std::make_pair('E', 64u), std::make_pair('F', 20u)}) {
            ours << QString(facility.deriveKeyMaterial(kex, letter, length).toHex());
            lines << QString("%1 %2 %3 %4 %5 %6").arg(pyHash, QString(kex.sharedSecret.toHex()),
                                                      QString(kex.exchangeHash.toHex()),
                                                      QString(kex.exchangeHash.toHex()))
                         .arg(QChar(letter)).arg(length);
        }
        // A second exchange derives with the first exchange's H as session id.
        facility.deriveKeys(kex);
        SshKeyExchangeOutcome second = kex;
        second.exchangeHash = QByteArray::fromHex("ffeeddccbbaa99887766554433221100");
        ours << QString(facility.deriveKeyMaterial(second, 'D', 40).toHex());
        lines << QString("%1 %2 %3 %4 D 40").arg(pyHash, QString(second.sharedSecret.toHex()),
                                                 QString(second.exchangeHash.toHex()),
                                                 QString(kex.exchangeHash.toHex()));
        facility.deriveKeys(second);
        QCOMPARE(facility.sessionIdentifier(), kex.exchangeHash);
    }
    QCOMPARE(Reference::python("derive", lines), ours);
}

void SshKeysTest::sealedPacketsAgainstPython_data()
{
    QTest::addColumn<QByteArray>("cipher");
    QTest::addColumn<QByteArray>("mac");
    for (const char *cipher : {"aes256-ctr", "aes192-ctr", "aes128-ctr", "3des-ctr", "aes128-cbc", "3des-cbc"})
        for (const char *mac : {"hmac-sha1", "hmac-sha2-256", "hmac-sha2-384", "hmac-sha2-512"})
            QTest::addRow("%s, %s", cipher, mac) << QByteArray(cipher) << QByteArray(mac);
}

void SshKeysTest::sealedPacketsAgainstPython()
{
    QFETCH(QByteArray, cipher);
    QFETCH(QByteArray, mac);
    const SshKeyExchangeOutcome kex = fixedExchange("SHA-256", cipher, mac);
    const QString kexArgs = QString("%1 %2 %3 %4 %5").arg(QString(cipher), QString(mac),
                                                          QString(kex.sharedSecret.toHex()),
                                                          QString(kex.exchangeHash.toHex()),
                                                          QString(kex.exchangeHash.toHex()));

    // Ours sealed, Python opens: three packets in sequence (the cipher runs on).
    SshEncryptionFacility encrypter;
    encrypter.deriveKeys(kex);
    quint32 seqNr = 5;
    SshOutgoingPacket out(encrypter, seqNr);
    QStringList lines;
    QStringList payloads;
    for (int i = 0; i < 3; ++i) {
        const QByteArray data(20 + 37 * i, char('a' + i));
        out.generateChannelDataPacket(quint32(i), data);
        payloads << QString((byte(94) + u32(quint32(i)) + str(data)).toHex());
        lines << kexArgs + QString(" %1 %2").arg(seqNr).arg(QString(out.rawData().toHex()));
        ++seqNr;
    }
    QCOMPARE(Reference::python("open", lines), payloads);

    // Python sealed, ours opens: in one piece, split after the first block,
    // and byte by byte, with the sequence numbers counting on.
    QStringList sealLines;
    QList<QByteArray> sentPayloads;
    for (int i = 0; i < 3; ++i) {
        const QByteArray payload = byte(94) + u32(quint32(i)) + str(QByteArray(50 + 13 * i, char('k' + i)));
        sentPayloads << payload;
        sealLines << kexArgs + QString(" %1 %2").arg(i).arg(QString(payload.toHex()));
    }
    const QStringList sealed = Reference::python("seal", sealLines);
    QCOMPARE(sealed.size(), 3);
    for (int split : {0, 1, -1}) {
        SshIncomingPacket in;
        in.recreateKeys(kex);
        for (int i = 0; i < 3; ++i) {
            const QByteArray wire = QByteArray::fromHex(sealed.at(i).toLatin1());
            const int block = cipher.startsWith("3des") ? 8 : 16;
            QList<QByteArray> pieces;
            if (split == 0)
                pieces << wire;
            else if (split == 1)
                pieces << wire.left(block) << wire.mid(block);
            else
                for (int b = 0; b < wire.size(); ++b)
                    pieces << wire.mid(b, 1);
            for (QByteArray piece : pieces)
                in.consumeData(piece);
            QVERIFY(in.isComplete());
            QCOMPARE(in.payload(), sentPayloads.at(i));
            QCOMPARE(in.sequenceNumber(), quint32(i));
            in.clear();
        }
    }
}

void SshKeysTest::tamperedPacketsFail()
{
    for (const char *cipher : {"aes128-ctr", "3des-ctr"}) {
        const SshKeyExchangeOutcome kex = fixedExchange("SHA-256", cipher, "hmac-sha2-256");
        // A packet sealed by the reference, one byte flipped at a time.
        const QString kexArgs = QString("%1 hmac-sha2-256 %2 %3 %4 0 %5")
                                    .arg(cipher, QString(kex.sharedSecret.toHex()),
                                         QString(kex.exchangeHash.toHex()),
                                         QString(kex.exchangeHash.toHex()),
                                         QString((byte(94) + u32(1) + str(QByteArray(40, 'x'))).toHex()));
        const QStringList sealed = Reference::python("seal", {kexArgs});
        QCOMPARE(sealed.size(), 1);
        const QByteArray good = QByteArray::fromHex(sealed.first().toLatin1());
        for (int offset = 4; offset < good.size(); ++offset) {
            QByteArray bad = good;
            bad[offset] = char(bad.at(offset) ^ 0x20);
            SshIncomingPacket in;
            in.recreateKeys(kex);
            try {
                in.consumeData(bad);
                QFAIL(qPrintable(QString("%1: flip at %2 accepted").arg(cipher).arg(offset)));
            } catch (const SshServerException &e) {
                QCOMPARE(e.reason(), 5);
                QCOMPARE(e.userText(), QString("Message authentication failed."));
            }
        }
    }
}

void SshKeysTest::keylessAndBadLengths()
{
    SshEncryptionFacility encrypter;
    QByteArray bytes("unchanged bytes");
    encrypter.encryptPacket(bytes);
    QCOMPARE(bytes, QByteArray("unchanged bytes"));
    QVERIFY(encrypter.computeMac(bytes, bytes.size()).isEmpty());

    SshDecryptionFacility decrypter;
    decrypter.deriveKeys(fixedExchange("SHA-256", "aes128-ctr", "hmac-sha1"));
    QByteArray data(32, 'z');
    try {
        decrypter.decryptRange(data, 0, 17);
        QFAIL("17 bytes accepted");
    } catch (const SshServerException &e) {
        QCOMPARE(e.userText(), QString("Invalid packet size"));
    }
    decrypter.decryptRange(data, 0, 0);
    QCOMPARE(data, QByteArray(32, 'z'));

    try {
        decrypter.deriveKeys(fixedExchange("SHA-256", "aes128-gcm@openssh.com", "hmac-sha1"));
        QFAIL("unknown cipher accepted");
    } catch (const SshClientException &e) {
        QCOMPARE(e.errorString(), QString("Unexpected cipher \"aes128-gcm@openssh.com\""));
    }
    try {
        decrypter.deriveKeys(fixedExchange("SHA-256", "aes128-ctr", "hmac-sha1-96"));
        QFAIL("hmac-sha1-96 accepted");
    } catch (const SshClientException &e) {
        QCOMPARE(e.errorString(), QString("Unexpected hashing algorithm \"hmac-sha1-96\""));
    }
}

void SshKeysTest::knownHosts_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("white space only") << QByteArray(" \n\t\r\n ") << "";
    QTest::newRow("empty file") << QByteArray("") << "";
    QTest::newRow("LF lines") << QByteArray("a 0102\nb 0A0b\n") << "a=0102;b=0a0b";
    QTest::newRow("CRLF lines") << QByteArray("a 0102\r\nb 0A0b\r\n") << "a=0102;b=0a0b";
    QTest::newRow("malformed lines skipped")
        << QByteArray("a 0102\nb  0304\nc\t0506\nd\n\ne 0708\n") << "a=0102;e=0708";
    QTest::newRow("later line wins") << QByteArray("a 0102\na 0304\n") << "a=0304";
    QTest::newRow("UTF-8 host name") << QByteArray("r\xc3\xa9seau ff\n") << QString::fromUtf8("r\xc3\xa9seau=ff");
    QTest::newRow("stray characters in the key") << QByteArray("a 01zz02\n") << "a=0102";
}

void SshKeysTest::knownHosts()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath("known_hosts_case");
    writeFile(path, file);
    SshHostKeyDatabase db;
    db.insertHostKey("previous", "x");
    QString error;
    QVERIFY(db.load(path, &error));
    QStringList entries;
    for (const QString &host : {QString("a"), QString("b"), QString("c"), QString("d"), QString("e"),
                                QString("previous"), QString::fromUtf8("r\xc3\xa9seau")}) {
        const QByteArray key = db.retrieveHostKey(host);
        if (!key.isEmpty())
            entries << host + '=' + key.toHex();
    }
    QCOMPARE(entries.join(';'), expected);
}

void SshKeysTest::knownHostsRoundTrip()
{
    SshHostKeyDatabase db;
    const QByteArray k1 = str(str("ssh-ed25519") + str(QByteArray(32, '\xAB')));
    const QByteArray k2 = str(str("ecdsa-sha2-nistp256") + str("nistp256") + str(QByteArray(65, 4)));
    db.insertHostKey("alpha.example", k1);
    db.insertHostKey("10.0.0.7", k2);
    const QString path = m_dir.filePath("known_hosts_roundtrip");
    QFile::remove(path);
    QString error;
    QVERIFY2(db.store(path, &error), qPrintable(error));
    QCOMPARE(int(QFileInfo(path).permissions() & 0x7777),
             int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser));
    const QByteArray text = readFile(path);
    QVERIFY(text.contains("alpha.example " + k1.toHex() + '\n'));
    QCOMPARE(text, text.toLower());

    SshHostKeyDatabase back;
    QVERIFY(back.load(path, &error));
    QCOMPARE(back.matchHostKey("alpha.example", k1), SshHostKeyDatabase::HostKeyMatches);
    QCOMPARE(back.matchHostKey("10.0.0.7", k2), SshHostKeyDatabase::HostKeyMatches);
    QCOMPARE(back.matchHostKey("10.0.0.7", k2.left(k2.size() - 1)), SshHostKeyDatabase::HostKeyChanged);
    QCOMPARE(back.matchHostKey("ALPHA.example", k1), SshHostKeyDatabase::HostKeyUnknown);
    QVERIFY(back.retrieveHostKey("nowhere").isEmpty());

    // A missing file: false with the reading text, the table kept.
    QVERIFY(!back.load(m_dir.filePath("missing"), &error));
    QCOMPARE(error, QString("Failed to open key file \"%1\" for reading: No such file or directory")
                        .arg(QDir::toNativeSeparators(m_dir.filePath("missing"))));
    QCOMPARE(back.matchHostKey("alpha.example", k1), SshHostKeyDatabase::HostKeyMatches);
    // A folder that does not exist cannot be written.
    QVERIFY(!back.store(m_dir.filePath("no/such/folder/known_hosts"), &error));
    QVERIFY(error.startsWith("Failed to open key file"));
}

void SshKeysTest::knownHostsFailedWriteKeepsOldFile()
{
    const QString path = m_dir.filePath("known_hosts_limited");
    writeFile(path, "old.example 0102\n");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVEL_KNOWN_HOSTS_STORE_CHILD", path);
    child.setProcessEnvironment(env);
    // root ignores folder rights, so a file size limit makes the write fail.
    child.start("/bin/sh", {"-c", "ulimit -f 1; exec \"$0\"", QCoreApplication::applicationFilePath()});
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(out.startsWith(QString("false Failed to write key file \"%1\": ").arg(path)), qPrintable(out));
    QCOMPARE(readFile(path), QByteArray("old.example 0102\n"));
    QDir dir(m_dir.path());
    QVERIFY(dir.entryList({"known_hosts_limited*"}, QDir::Files).size() == 1); // no temporary left
}

// A small table fits the file's buffer, so only the last flush meets the
// full disk: the store must still fail and leave the old file.
void SshKeysTest::knownHostsFullDiskKeepsOldFile()
{
    CFullDisk disk;
    REQUIRE_PEER(disk.isMounted(), "root, to mount a small tmpfs");
    const QString path = disk.filePath("known_hosts");
    writeFile(path, "old.example 0102\n");
    QVERIFY(disk.fill());
    SshHostKeyDatabase db;
    db.insertHostKey("new.example", QByteArray(64, 'k'));
    QString error;
    QVERIFY(!db.store(path, &error));
    QVERIFY2(error.startsWith(QString("Failed to write key file \"%1\": ").arg(path)), qPrintable(error));
    QCOMPARE(readFile(path), QByteArray("old.example 0102\n"));
}

// Child mode of the failed-write test: store a table larger than the limit.
static int storeChild(const QString &path)
{
    std::signal(SIGXFSZ, SIG_IGN);
    SshHostKeyDatabase db;
    for (int i = 0; i < 200; ++i)
        db.insertHostKey(QString("host%1.example").arg(i), QByteArray(100, char(i)));
    QString error;
    const bool ok = db.store(path, &error);
    printf("%s %s\n", ok ? "true" : "false", qPrintable(error));
    return 0;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("ORVEL_KNOWN_HOSTS_STORE_CHILD"))
        return storeChild(qEnvironmentVariable("ORVEL_KNOWN_HOSTS_STORE_CHILD"));
    QCoreApplication app(argc, argv);
    SshKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ssh_keys.moc"
