// Synchronous access to the platform credential store (on Linux the freedesktop
// Secret Service, through QtKeychain): one secret per key under one service
// name. Never falls back to a plain file. Needs a running QCoreApplication;
// the calls wait for the store's answer in a local event loop.
#pragma once

#include <QString>

class CCredentialStore
{
public:
    enum Result_e
    {
        CredentialFound = 0,
        CredentialNotFound = 1,
        CredentialStoreFailed = 2
    };

    explicit CCredentialStore(const QString& service);

    // Reads the secret under the key into password (cleared unless found).
    Result_e readPassword(const QString& key, QString& password, QString* error = nullptr) const;
    // Stores the secret under the key; true once the store confirmed it.
    bool writePassword(const QString& key, const QString& password, QString* error = nullptr) const;
    // Removes the secret under the key; a key without a secret counts as removed.
    bool removePassword(const QString& key, QString* error = nullptr) const;

    const QString& service() const { return m_service; }

private:
    QString m_service;
};
