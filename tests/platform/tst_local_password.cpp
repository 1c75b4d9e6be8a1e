#include "platform/crypt/local_password.h"

#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using SHARED::cryptNS::decrypt_local_password;
using SHARED::cryptNS::encrypt_local_password;

namespace {

int modeOf(const QString& path)
{
    struct stat info
    { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestLocalPassword : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TWB::Test::TestEnvironment> m_env;

private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<TWB::Test::TestEnvironment>(); }

    void init() { qputenv("TWB_DATA_DIR", QFile::encodeName(m_env->dataDir())); }

    void keyIsMadeOnFirstUsePrivateAndKept()
    {
        const QString key = SHARED::cryptNS::local_key_path();
        QCOMPARE(key, m_env->dataDir() + QStringLiteral("/secret.key"));
        QVERIFY(!QFile::exists(key));
        const QString sealed = encrypt_local_password(QStringLiteral("first"));
        QVERIFY(!sealed.isEmpty());
        QCOMPARE(modeOf(key), 0600);
        const QByteArray bytes = readAll(key);
        QCOMPARE(bytes.size(), 32);
        QVERIFY(SHARED::cryptNS::ensure_local_key());
        encrypt_local_password(QStringLiteral("second"));
        QCOMPARE(readAll(key), bytes);
        // No half-written key or temporary file is left beside it.
        QCOMPARE(QDir(m_env->dataDir()).entryList({QStringLiteral("secret.key*")}, QDir::Files),
            QStringList({QStringLiteral("secret.key")}));
    }

    void textsComeBackWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QStringLiteral("s3cr3t!");
        QTest::newRow("unicode") << QStringLiteral("pässwörd ключ 鍵 🔑");
        QTest::newRow("lines and quotes") << QStringLiteral("a\nb\r\n\"c\"\t'd'");
        QTest::newRow("private key") << QStringLiteral("-----BEGIN PRIVATE KEY-----\n")
                + QString(3000, QLatin1Char('A')) + QStringLiteral("\n-----END PRIVATE KEY-----\n");
        QTest::newRow("one char") << QStringLiteral("x");
    }

    void textsComeBackWhole()
    {
        QFETCH(QString, text);
        const QString sealed = encrypt_local_password(text);
        QVERIFY(!sealed.isEmpty());
        if (text.size() > 3) // a short text may turn up in base64 by chance
            QVERIFY(!sealed.contains(text));
        // Printable and one line, so that it travels in JSON, XML and INI files as it is.
        for (const QChar c : sealed)
            QVERIFY(c.unicode() > 32 && c.unicode() < 127);
        QCOMPARE(decrypt_local_password(sealed), text);
        // A fresh nonce each time: equal secrets don't give equal texts.
        QVERIFY(encrypt_local_password(text) != sealed);
    }

    void emptyStaysEmpty()
    {
        QCOMPARE(encrypt_local_password(QString()), QString());
        QCOMPARE(decrypt_local_password(QString()), QString());
    }

    void whatCannotBeDecipheredGivesNothing_data()
    {
        QTest::addColumn<QString>("text");
        const QString sealed = encrypt_local_password(QStringLiteral("the secret"));
        QString flipped = sealed;
        flipped[sealed.size() - 5]
            = flipped.at(sealed.size() - 5) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QTest::newRow("plain text") << QStringLiteral("the secret");
        QTest::newRow("one changed character") << flipped;
        QTest::newRow("cut short") << sealed.left(sealed.size() - 8);
        QTest::newRow("tag only") << QStringLiteral("twb1:");
        QTest::newRow("not base64") << QStringLiteral("twb1:!!!!####");
        QTest::newRow("other tag") << QString(sealed).replace(0, 4, QStringLiteral("twb9"));
    }

    void whatCannotBeDecipheredGivesNothing()
    {
        QFETCH(QString, text);
        QCOMPARE(decrypt_local_password(text), QString());
    }

    void anotherDataFolderHasAnotherKey()
    {
        const QString sealed = encrypt_local_password(QStringLiteral("moves with its key"));
        qputenv("TWB_DATA_DIR", QFile::encodeName(m_env->root() + QStringLiteral("/other")));
        QCOMPARE(decrypt_local_password(sealed), QString());
        const QString here = encrypt_local_password(QStringLiteral("moves with its key"));
        QVERIFY(!here.isEmpty());
        qputenv("TWB_DATA_DIR", QFile::encodeName(m_env->dataDir()));
        QCOMPARE(decrypt_local_password(sealed), QStringLiteral("moves with its key"));
        QCOMPARE(decrypt_local_password(here), QString());
    }

    void processesStartingTogetherShareOneKey()
    {
        // Eight processes make the key of a new folder at once; all must end up with the same one.
        const QString folder = m_env->root() + QStringLiteral("/race");
        qputenv("TWB_DATA_DIR", QFile::encodeName(folder));
        constexpr int processes = 8;
        int pipes[processes][2];
        pid_t children[processes];
        for (int i = 0; i < processes; ++i) {
            QVERIFY(::pipe(pipes[i]) == 0);
            children[i] = ::fork();
            QVERIFY(children[i] >= 0);
            if (children[i] == 0) {
                const QByteArray sealed = encrypt_local_password(QStringLiteral("child %1").arg(i)).toLatin1();
                [[maybe_unused]] const ssize_t n = ::write(pipes[i][1], sealed.constData(), size_t(sealed.size()));
                ::_exit(sealed.isEmpty() ? 1 : 0);
            }
            ::close(pipes[i][1]);
        }
        for (int i = 0; i < processes; ++i) {
            int status = 0;
            QVERIFY(::waitpid(children[i], &status, 0) == children[i]);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            char buffer[512];
            const ssize_t n = ::read(pipes[i][0], buffer, sizeof(buffer));
            ::close(pipes[i][0]);
            QVERIFY(n > 0);
            QCOMPARE(decrypt_local_password(QString::fromLatin1(buffer, int(n))), QStringLiteral("child %1").arg(i));
        }
        QCOMPARE(QDir(folder).entryList({QStringLiteral("secret.key*")}, QDir::Files),
            QStringList({QStringLiteral("secret.key")}));
    }
};

QTEST_GUILESS_MAIN(TestLocalPassword)
#include "tst_local_password.moc"
