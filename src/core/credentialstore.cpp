// Synchronous calls into QtKeychain for the platform credential store.

#include "core/credentialstore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <qt5keychain/keychain.h>

namespace {

// A store that does not answer within this time counts as unreachable.
constexpr int ReplyTimeoutMs = 30000;

// Starts the job and waits for it to finish. Returns true when it finished;
// the caller then deletes it. Otherwise the job is gone already or deletes
// itself once it finishes.
bool runJob(QKeychain::Job* job, QString* error)
{
    // runJob takes the job over whenever it returns false. Here it is deleted at once, so the
    // callers return without touching their pointer again.
    if (!QCoreApplication::instance()) {
        if (error)
            *error = QStringLiteral("no application object to run the credential store on");
        delete job;
        return false;
    }
    // With auto-delete off the finished job outlives its signal, so the callers can still read its
    // error and text before they delete it.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);

    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(ReplyTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(). Its quit() would then be lost, since exec() clears an
    // earlier exit request, so the loop is entered only while the job is still running.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!finished) {
        if (error)
            *error = QStringLiteral("the credential store did not answer");
        // The lambda refers to finished and loop, both locals of this call, so it is cut off
        // before they go. Only then is the job told to delete itself on a late answer.
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
        return false;
    }
    return true;
}

} // namespace

CCredentialStore::CCredentialStore(const QString& service) : m_service(service)
{
}

CCredentialStore::Result_e CCredentialStore::readPassword(const QString& key, QString& password,
                                                          QString* error) const
{
    // Cleared before the job is made, so that both the failed and the not-found returns leave no
    // earlier secret in the caller's string.
    password.clear();
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    if (!runJob(job, error))
        return CredentialStoreFailed;
    Result_e result = CredentialFound;
    if (job->error() == QKeychain::NoError) {
        password = job->textData();
    } else if (job->error() == QKeychain::EntryNotFound) {
        result = CredentialNotFound;
    } else {
        result = CredentialStoreFailed;
        if (error)
            *error = job->errorString();
    }
    delete job;
    return result;
}

bool CCredentialStore::writePassword(const QString& key, const QString& password, QString* error) const
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(password);
    if (!runJob(job, error))
        return false;
    // The result and the error text are taken out first, because both live in the job deleted
    // below.
    const bool ok = job->error() == QKeychain::NoError;
    if (!ok && error)
        *error = job->errorString();
    delete job;
    return ok;
}

bool CCredentialStore::removePassword(const QString& key, QString* error) const
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    if (!runJob(job, error))
        return false;
    const bool ok = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
    if (!ok && error)
        *error = job->errorString();
    delete job;
    return ok;
}
