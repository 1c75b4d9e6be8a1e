#include "platform/crypt/local_password.h"
#include "service/store/account_store.h"
#include "service/engine/backend_mapping.h"
#include "service/engine/engine_call.h"
#include "support/test_environment.h"

#include <QJsonDocument>
#include <QtTest>

#include <memory>

using TWB::Service::Account;
using TWB::Service::BackendMapping;
using TWB::Service::BackendTarget;
using TWB::Service::EngineCall;
using TWB::Service::StorageOptions;

using Variables = QMap<QString, QString>;
Q_DECLARE_METATYPE(Variables)
Q_DECLARE_METATYPE(StorageOptions)

namespace {

const QString runFolder = QStringLiteral("/data/run/p1");

QString sealed(const QString& secret)
{
    return SHARED::cryptNS::encrypt_local_password(secret);
}

QString rclone(const char* option)
{
    return QStringLiteral("RCLONE_CONFIG_TWBSTORAGE_") + QLatin1String(option);
}

} // namespace

/// Each back-end's account, and a plan's storage options, as restic's repository string and
/// environment, or as rclone's when restic cannot honour them.
class TestBackendMapping : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TWB::Test::TestEnvironment> m_environment; // the local cipher's key lives there

private Q_SLOTS:
    void initTestCase()
    {
        m_environment = std::make_unique<TWB::Test::TestEnvironment>();
        QVERIFY(SHARED::cryptNS::ensure_local_key());
    }

    void accountsMapToRepositoriesAndVariables_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QJsonObject>("document");
        QTest::addColumn<StorageOptions>("options");
        QTest::addColumn<QString>("repository");
        QTest::addColumn<QStringList>("resticOptions");
        QTest::addColumn<Variables>("variables");
        QTest::addColumn<QStringList>("secrets");

        const StorageOptions plain;
        const QJsonObject amazon {{QStringLiteral("AccessKey"), QStringLiteral("AKIA1")},
            {QStringLiteral("SecretKey"), sealed(QStringLiteral("s3-secret"))},
            {QStringLiteral("ContainerName"), QStringLiteral("bucket")}, {QStringLiteral("UseSsl"), true},
            {QStringLiteral("Archive2Glacier"), false}};
        const QStringList amazonSecret = {QStringLiteral("s3-secret")};

        QTest::newRow("Amazon S3") << 2 << amazon << plain << "s3:https://s3.amazonaws.com/bucket/pc/p1"
                                   << QStringList()
                                   << Variables {{QStringLiteral("AWS_ACCESS_KEY_ID"), QStringLiteral("AKIA1")},
                                          {QStringLiteral("AWS_SECRET_ACCESS_KEY"), QStringLiteral("s3-secret")}}
                                   << amazonSecret;
        StorageOptions deepArchive;
        deepArchive.amazonStorageClass = 7;
        QTest::newRow("Amazon S3, Glacier Deep Archive through rclone")
            << 2 << amazon << deepArchive << "rclone:twbstorage:bucket/pc/p1" << QStringList()
            << Variables {{rclone("TYPE"), QStringLiteral("s3")}, {rclone("PROVIDER"), QStringLiteral("AWS")},
                   {rclone("STORAGE_CLASS"), QStringLiteral("DEEP_ARCHIVE")},
                   {rclone("SECRET_ACCESS_KEY"), QStringLiteral("s3-secret")}}
            << amazonSecret;
        StorageOptions sse;
        sse.serverSideEncryption = true;
        sse.transferAcceleration = true;
        QTest::newRow("Amazon S3, server side encryption and acceleration through rclone")
            << 2 << amazon << sse << "rclone:twbstorage:bucket/pc/p1" << QStringList()
            << Variables {{rclone("SERVER_SIDE_ENCRYPTION"), QStringLiteral("AES256")},
                   {rclone("USE_ACCELERATE_ENDPOINT"), QStringLiteral("true")}}
            << amazonSecret;
        QJsonObject china = amazon;
        china.insert(QStringLiteral("Endpoint"), QStringLiteral("s3.cn-northwest-1.amazonaws.com.cn"));
        QTest::newRow("Amazon S3 China") << 20 << china << plain
                                         << "s3:https://s3.cn-northwest-1.amazonaws.com.cn/bucket/pc/p1"
                                         << QStringList() << Variables() << amazonSecret;
        QJsonObject wasabi = amazon;
        wasabi.insert(QStringLiteral("Endpoint"), QStringLiteral("https://s3.eu-central-1.wasabisys.com/"));
        wasabi.insert(QStringLiteral("UseSsl"), false);
        wasabi.insert(QStringLiteral("Region"), QStringLiteral("eu-central-1"));
        QTest::newRow("S3 compatible, plain HTTP and a region")
            << 29 << wasabi << deepArchive << "s3:http://s3.eu-central-1.wasabisys.com/bucket/pc/p1"
            << QStringList({QStringLiteral("s3.region=eu-central-1")}) << Variables() << amazonSecret;
        QJsonObject minio = amazon;
        minio.insert(QStringLiteral("Endpoint"), QStringLiteral("minio.local:9000"));
        minio.insert(QStringLiteral("Signature"), 2);
        QTest::newRow("S3 compatible, AWS2 signature through rclone")
            << 21 << minio << plain << "rclone:twbstorage:bucket/pc/p1" << QStringList()
            << Variables {{rclone("V2_AUTH"), QStringLiteral("true")}, {rclone("PROVIDER"), QStringLiteral("Minio")},
                   {rclone("ENDPOINT"), QStringLiteral("https://minio.local:9000")}}
            << amazonSecret;

        const QJsonObject azure {{QStringLiteral("UserName"), QStringLiteral("myaccount")},
            {QStringLiteral("Password"), sealed(QStringLiteral("azure-key"))},
            {QStringLiteral("ContainerName"), QStringLiteral("box")}, {QStringLiteral("UseSsl"), true},
            {QStringLiteral("Type"), 0}, {QStringLiteral("Endpoint"), QStringLiteral("core.windows.net")}};
        QTest::newRow("Azure") << 3 << azure << plain << "azure:box:/pc/p1" << QStringList()
                               << Variables {{QStringLiteral("AZURE_ACCOUNT_NAME"), QStringLiteral("myaccount")},
                                      {QStringLiteral("AZURE_ACCOUNT_KEY"), QStringLiteral("azure-key")}}
                               << QStringList({QStringLiteral("azure-key")});
        StorageOptions cool;
        cool.azureAccessTier = 1;
        QTest::newRow("Azure, cool tier through rclone")
            << 3 << azure << cool << "rclone:twbstorage:box/pc/p1" << QStringList()
            << Variables {{rclone("TYPE"), QStringLiteral("azureblob")},
                   {rclone("ACCESS_TIER"), QStringLiteral("Cool")}, {rclone("KEY"), QStringLiteral("azure-key")}}
            << QStringList({QStringLiteral("azure-key")});
        QJsonObject stack = azure;
        stack.insert(QStringLiteral("Endpoint"), QStringLiteral("blob.local.azurestack.external"));
        QTest::newRow("Azure on its own endpoint through rclone")
            << 3 << stack << plain << "rclone:twbstorage:box/pc/p1" << QStringList()
            << Variables {{rclone("ENDPOINT"), QStringLiteral("blob.local.azurestack.external")}}
            << QStringList({QStringLiteral("azure-key")});
        stack.insert(QStringLiteral("Endpoint"), QStringLiteral("https://myaccount.blob.core.chinacloudapi.cn/"));
        QTest::newRow("Azure, the account's own address given")
            << 3 << stack << plain << "rclone:twbstorage:box/pc/p1" << QStringList()
            << Variables {{rclone("ENDPOINT"), QStringLiteral("blob.core.chinacloudapi.cn")}}
            << QStringList({QStringLiteral("azure-key")});
        QJsonObject emulator = azure;
        emulator.insert(QStringLiteral("UserName"), QStringLiteral("devstoreaccount1"));
        emulator.insert(QStringLiteral("UseSsl"), false);
        emulator.insert(QStringLiteral("Endpoint"), QStringLiteral("http://127.0.0.1:10000/devstoreaccount1"));
        QTest::newRow("Azure's storage emulator")
            << 3 << emulator << plain << "rclone:twbstorage:box/pc/p1" << QStringList()
            << Variables {{rclone("USE_EMULATOR"), QStringLiteral("true")},
                   {rclone("ENDPOINT"), QStringLiteral("http://127.0.0.1:10000/devstoreaccount1")}}
            << QStringList({QStringLiteral("azure-key")});

        QTest::newRow("Google, service account")
            << 7
            << QJsonObject {{QStringLiteral("AuthType"), 1},
                   {QStringLiteral("ServiceAccount"), sealed(QStringLiteral("backup@project.iam.gserviceaccount.com"))},
                   {QStringLiteral("ProjectId"), sealed(QStringLiteral("project-7"))},
                   {QStringLiteral("PrivateKey"), sealed(QStringLiteral("-----BEGIN PRIVATE KEY-----\nABC\n"))},
                   {QStringLiteral("ContainerName"), QStringLiteral("gbucket")}, {QStringLiteral("UseSsl"), true}}
            << plain << "gs:gbucket:/pc/p1" << QStringList()
            << Variables {{QStringLiteral("GOOGLE_PROJECT_ID"), QStringLiteral("project-7")},
                   {QStringLiteral("GOOGLE_APPLICATION_CREDENTIALS"),
                       runFolder + QStringLiteral("/google-service-account.json")}}
            << QStringList({QStringLiteral("-----BEGIN PRIVATE KEY-----")});
        const QJsonObject swift {{QStringLiteral("UserName"), QStringLiteral("alice")},
            {QStringLiteral("ApiKey"), sealed(QStringLiteral("swift-key"))},
            {QStringLiteral("Endpoint"), QStringLiteral("https://identity.example.com/v2.0")},
            {QStringLiteral("ContainerName"), QStringLiteral("crate")},
            {QStringLiteral("Region"), QStringLiteral("LON")}, {QStringLiteral("TenantName"), QStringLiteral("tenant")},
            {QStringLiteral("UseInternalUrl"), false}, {QStringLiteral("AuthType"), 2}};
        QTest::newRow("OpenStack, Keystone 2")
            << 6 << swift << plain << "swift:crate:/pc/p1" << QStringList()
            << Variables {{QStringLiteral("OS_AUTH_URL"), QStringLiteral("https://identity.example.com/v2.0")},
                   {QStringLiteral("OS_USERNAME"), QStringLiteral("alice")},
                   {QStringLiteral("OS_PASSWORD"), QStringLiteral("swift-key")},
                   {QStringLiteral("OS_TENANT_NAME"), QStringLiteral("tenant")},
                   {QStringLiteral("OS_REGION_NAME"), QStringLiteral("LON")}}
            << QStringList({QStringLiteral("swift-key")});
        QJsonObject v1 = swift;
        v1.insert(QStringLiteral("AuthType"), 1);
        QTest::newRow("OpenStack, Keystone 1")
            << 5 << v1 << plain << "swift:crate:/pc/p1" << QStringList()
            << Variables {{QStringLiteral("ST_AUTH"), QStringLiteral("https://identity.example.com/v2.0")},
                   {QStringLiteral("ST_USER"), QStringLiteral("alice")},
                   {QStringLiteral("ST_KEY"), QStringLiteral("swift-key")}}
            << QStringList({QStringLiteral("swift-key")});
        QJsonObject v3 = swift;
        v3.insert(QStringLiteral("AuthType"), 3);
        v3.insert(QStringLiteral("DomainName"), QStringLiteral("Default"));
        v3.insert(QStringLiteral("ProjectName"), QStringLiteral("backups"));
        v3.insert(QStringLiteral("UseScope"), true);
        v3.insert(QStringLiteral("UseInternalUrl"), true);
        QTest::newRow("OpenStack, Keystone 3 on the internal network")
            << 4 << v3 << plain << "swift:crate:/pc/p1" << QStringList()
            << Variables {{QStringLiteral("OS_USER_DOMAIN_NAME"), QStringLiteral("Default")},
                   {QStringLiteral("OS_PROJECT_NAME"), QStringLiteral("backups")},
                   {QStringLiteral("OS_ENDPOINT_TYPE"), QStringLiteral("internalURL")}}
            << QStringList({QStringLiteral("swift-key")});

        QTest::newRow("Backblaze B2") << 31
                                      << QJsonObject {{QStringLiteral("AccountId"), QStringLiteral("00a1")},
                                             {QStringLiteral("ApplicationKey"), sealed(QStringLiteral("b2-key"))},
                                             {QStringLiteral("ContainerName"), QStringLiteral("b2bucket")}}
                                      << plain << "b2:b2bucket:pc/p1" << QStringList()
                                      << Variables {{QStringLiteral("B2_ACCOUNT_ID"), QStringLiteral("00a1")},
                                             {QStringLiteral("B2_ACCOUNT_KEY"), QStringLiteral("b2-key")}}
                                      << QStringList({QStringLiteral("b2-key")});

        QTest::newRow("SFTP through rclone")
            << 33
            << QJsonObject {{QStringLiteral("Address"), QStringLiteral("nas.local")}, {QStringLiteral("Port"), 2222},
                   {QStringLiteral("User"), QStringLiteral("bob")},
                   {QStringLiteral("Password"), sealed(QStringLiteral("sftp-pass"))},
                   {QStringLiteral("PrivateKey"), QStringLiteral("-----BEGIN KEY-----\nXYZ\n-----END KEY-----\n")},
                   {QStringLiteral("Path"), QStringLiteral("/home/bob/backups/")}, {QStringLiteral("UseProy"), false}}
            << plain << "rclone:twbstorage:/home/bob/backups/pc/p1" << QStringList()
            << Variables {{rclone("TYPE"), QStringLiteral("sftp")}, {rclone("HOST"), QStringLiteral("nas.local")},
                   {rclone("PORT"), QStringLiteral("2222")}, {rclone("USER"), QStringLiteral("bob")},
                   {rclone("PASS"), QStringLiteral("sftp-pass")},
                   {rclone("KEY_PEM"), QStringLiteral("-----BEGIN KEY-----\\nXYZ\\n-----END KEY-----\\n")}}
            << QStringList({QStringLiteral("sftp-pass"), QStringLiteral("XYZ")});
    }

    void accountsMapToRepositoriesAndVariables()
    {
        QFETCH(int, type);
        QFETCH(QJsonObject, document);
        QFETCH(StorageOptions, options);
        QFETCH(QString, repository);
        QFETCH(QStringList, resticOptions);
        QFETCH(Variables, variables);
        QFETCH(QStringList, secrets);
        Account account;
        account.type = type;
        account.prefix = QStringLiteral("pc");
        account.document = document;
        const BackendTarget target = BackendMapping::map(account, options, runFolder);
        QCOMPARE(target.error, QString());
        QCOMPARE(target.repository(QStringLiteral("pc"), QStringLiteral("p1")), repository);
        QCOMPARE(target.options, resticOptions);
        const Variables all = target.resticEnvironment();
        for (auto it = variables.constBegin(); it != variables.constEnd(); ++it)
            QCOMPARE(all.value(it.key(), QStringLiteral("<missing>")), it.value());
        // What restic sees on its command line never holds a secret.
        const EngineCall call = EngineCall::restic(target,
            target.repository(QStringLiteral("pc"), QStringLiteral("p1")), QStringLiteral("repository password"),
            QStringLiteral("/data/cache"), QStringLiteral("/data/rclone.conf"), {QStringLiteral("snapshots")});
        const QString line = call.arguments.join(QLatin1Char(' '));
        for (const QString& secret : qAsConst(secrets)) {
            QVERIFY2(!line.contains(secret), qPrintable(line));
            QVERIFY(!target.rcloneRoot.contains(secret));
        }
        QVERIFY(!line.contains(QStringLiteral("repository password")));
        QCOMPARE(call.environment.value(QStringLiteral("RESTIC_PASSWORD")), QStringLiteral("repository password"));
        if (target.throughRclone)
            QVERIFY(line.contains(QStringLiteral("rclone.program=")));
        // rclone takes a password only obscured; the run obscures it before rclone starts.
        QCOMPARE(target.obscured.contains(rclone("PASS")), type == 33);
    }

    // The service reaches Google as the console does: through the console's OAuth client and the same
    // replaced addresses, and over plain HTTP where a keys' account says so.
    void googleFollowsTheConsolesClientAndAddresses_data()
    {
        QTest::addColumn<Variables>("environment");
        QTest::addColumn<QJsonObject>("document");
        QTest::addColumn<QString>("repository");
        QTest::addColumn<bool>("throughRclone");
        QTest::addColumn<Variables>("variables");

        const QString storage = QStringLiteral("http://127.0.0.1:9000");
        const QJsonObject keys {{QStringLiteral("AuthType"), 0}, {QStringLiteral("AccessKey"), QStringLiteral("GOOG1")},
            {QStringLiteral("SecretKey"), sealed(QStringLiteral("hmac-secret"))},
            {QStringLiteral("ContainerName"), QStringLiteral("gbucket")}, {QStringLiteral("UseSsl"), false}};
        QTest::newRow("keys, plain HTTP to Google")
            << Variables() << keys << "s3:http://storage.googleapis.com/gbucket/pc/p1" << false
            << Variables {{rclone("ENDPOINT"), QStringLiteral("http://storage.googleapis.com")}};

        const QJsonObject installed {{QStringLiteral("AuthType"), 2},
            {QStringLiteral("ProjectId"), QStringLiteral("project-7")},
            {QStringLiteral("RefreshToken"), sealed(QStringLiteral("1//refresh"))},
            {QStringLiteral("ContainerName"), QStringLiteral("gbucket")}, {QStringLiteral("UseSsl"), true}};
        const Variables client {{QStringLiteral("TWB_GOOGLE_OAUTH_CLIENT_ID"), QStringLiteral("app.apps")},
            {QStringLiteral("TWB_GOOGLE_OAUTH_CLIENT_SECRET"), QStringLiteral("app-secret")}};
        QTest::newRow("installed application, Google's provider")
            << client << installed << "rclone:twbstorage:gbucket/pc/p1" << true
            << Variables {{rclone("TYPE"), QStringLiteral("google cloud storage")},
                   {rclone("PROJECT_NUMBER"), QStringLiteral("project-7")},
                   {rclone("CLIENT_ID"), QStringLiteral("app.apps")},
                   {rclone("CLIENT_SECRET"), QStringLiteral("app-secret")},
                   {rclone("TOKEN_URL"), QStringLiteral("https://www.googleapis.com/oauth2/v4/token")},
                   {rclone("ENDPOINT"), QStringLiteral("<missing>")}};
        Variables replaced = client;
        replaced.insert(QStringLiteral("TWB_GOOGLE_OAUTH_PROVIDER"), QStringLiteral("http://127.0.0.1:8111"));
        replaced.insert(QStringLiteral("TWB_GOOGLE_STORAGE_ENDPOINT"), storage);
        QTest::newRow("installed application, a replaced provider and storage")
            << replaced << installed << "rclone:twbstorage:gbucket/pc/p1" << true
            << Variables {{rclone("TOKEN_URL"), QStringLiteral("http://127.0.0.1:8111/oauth2/v4/token")},
                   {rclone("ENDPOINT"), storage + QStringLiteral("/storage/v1/")}};
        QTest::newRow("service account, a replaced storage")
            << Variables {{QStringLiteral("TWB_GOOGLE_STORAGE_ENDPOINT"), storage}}
            << QJsonObject {{QStringLiteral("AuthType"), 1},
                   {QStringLiteral("ServiceAccount"), QStringLiteral("backup@project.iam.gserviceaccount.com")},
                   {QStringLiteral("ProjectId"), QStringLiteral("project-7")},
                   {QStringLiteral("PrivateKey"), QStringLiteral("-----BEGIN PRIVATE KEY-----\nABC\n")},
                   {QStringLiteral("ContainerName"), QStringLiteral("gbucket")}}
            << "rclone:twbstorage:gbucket/pc/p1" << true
            << Variables {{rclone("ENDPOINT"), storage + QStringLiteral("/storage/v1/")}};
    }

    void googleFollowsTheConsolesClientAndAddresses()
    {
        QFETCH(Variables, environment);
        QFETCH(QJsonObject, document);
        QFETCH(QString, repository);
        QFETCH(bool, throughRclone);
        QFETCH(Variables, variables);
        for (auto it = environment.constBegin(); it != environment.constEnd(); ++it)
            qputenv(qPrintable(it.key()), it.value().toUtf8());
        Account account;
        account.type = 7;
        account.document = document;
        const BackendTarget target = BackendMapping::map(account, StorageOptions(), runFolder);
        for (auto it = environment.constBegin(); it != environment.constEnd(); ++it)
            qunsetenv(qPrintable(it.key()));
        QCOMPARE(target.error, QString());
        QCOMPARE(target.repository(QStringLiteral("pc"), QStringLiteral("p1")), repository);
        QCOMPARE(target.throughRclone, throughRclone);
        // The rclone remote also lists the storage for a synchronisation, whichever back-end restic uses.
        Variables all = target.environment;
        for (auto it = target.rcloneEnvironment.constBegin(); it != target.rcloneEnvironment.constEnd(); ++it)
            all.insert(it.key(), it.value());
        for (auto it = variables.constBegin(); it != variables.constEnd(); ++it)
            QCOMPARE(all.value(it.key(), QStringLiteral("<missing>")), it.value());
    }

    void serviceAccountKeyIsAFileOfTheRun()
    {
        Account account;
        account.type = 7;
        account.document = {{QStringLiteral("AuthType"), 1},
            {QStringLiteral("ServiceAccount"), sealed(QStringLiteral("backup@project.iam.gserviceaccount.com"))},
            {QStringLiteral("ProjectId"), sealed(QStringLiteral("project-7"))},
            {QStringLiteral("PrivateKey"), sealed(QStringLiteral("-----BEGIN PRIVATE KEY-----\nABC\n"))},
            {QStringLiteral("ContainerName"), QStringLiteral("gbucket")}};
        const BackendTarget target = BackendMapping::map(account, StorageOptions(), runFolder);
        QCOMPARE(target.files.keys(), QStringList({QStringLiteral("google-service-account.json")}));
        const QJsonObject key = QJsonDocument::fromJson(target.files.first()).object();
        QCOMPARE(key.value(QStringLiteral("type")).toString(), QStringLiteral("service_account"));
        QCOMPARE(key.value(QStringLiteral("client_email")).toString(),
            QStringLiteral("backup@project.iam.gserviceaccount.com"));
        QCOMPARE(
            key.value(QStringLiteral("private_key")).toString(), QStringLiteral("-----BEGIN PRIVATE KEY-----\nABC\n"));
        // rclone, which lists the storage for a synchronisation, takes the same key from its variable.
        QCOMPARE(QJsonDocument::fromJson(target.rcloneEnvironment.value(rclone("SERVICE_ACCOUNT_CREDENTIALS")).toUtf8())
                     .object(),
            key);
    }

    void accountsThatCannotBeReachedSayWhy_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QJsonObject>("document");
        QTest::addColumn<QString>("error");
        QTest::newRow("managed cloud") << 38 << QJsonObject()
                                       << "Backups into storage accounts of type 38 are not supported";
        QTest::newRow("S3 without bucket")
            << 11 << QJsonObject {{QStringLiteral("Endpoint"), QStringLiteral("s3.local")}}
            << "The account has no bucket (\"ContainerName\")";
        QTest::newRow("file system without folder")
            << 1 << QJsonObject {{QStringLiteral("Path"), QStringLiteral("relative")}}
            << "The file-system account has no absolute folder (\"Path\")";
        QTest::newRow("SFTP without server") << 33 << QJsonObject() << "The account has no SFTP server (\"Address\")";
        QTest::newRow("Azure endpoint with a path")
            << 3
            << QJsonObject {{QStringLiteral("UserName"), QStringLiteral("myaccount")},
                   {QStringLiteral("ContainerName"), QStringLiteral("box")},
                   {QStringLiteral("Endpoint"), QStringLiteral("https://azure.local/myaccount")}}
            << "The Azure endpoint \"azure.local/myaccount\" holds a path, which only the storage emulator's "
               "account devstoreaccount1 may have";
        const QJsonObject installed {{QStringLiteral("AuthType"), 2},
            {QStringLiteral("RefreshToken"), QStringLiteral("1//refresh")},
            {QStringLiteral("ContainerName"), QStringLiteral("gbucket")}};
        QTest::newRow("Google installed application without the console's client")
            << 7 << installed
            << "The Google account was authorised as an installed application, but the service has no OAuth "
               "client (TWB_GOOGLE_OAUTH_CLIENT_ID)";
        QJsonObject unauthorised = installed;
        unauthorised.remove(QStringLiteral("RefreshToken"));
        QTest::newRow("Google installed application not authorised")
            << 7 << unauthorised << "The Google account has not been authorised yet (no \"RefreshToken\")";
    }

    void accountsThatCannotBeReachedSayWhy()
    {
        QFETCH(int, type);
        QFETCH(QJsonObject, document);
        QFETCH(QString, error);
        Account account;
        account.type = type;
        account.document = document;
        QCOMPARE(BackendMapping::map(account, StorageOptions(), runFolder).error, error);
    }

    void runsNeverInheritTheUsersBackEndSettings()
    {
        qputenv("AWS_PROFILE", "someone-else");
        qputenv("RESTIC_PASSWORD_FILE", "/home/user/.restic-password");
        qputenv("RCLONE_CONFIG_OTHER_TYPE", "s3");
        Account account;
        account.type = 1;
        account.document = {{QStringLiteral("Path"), QStringLiteral("/srv")}};
        const BackendTarget target = BackendMapping::map(account, StorageOptions(), runFolder);
        const EngineCall call = EngineCall::restic(
            target, QStringLiteral("/srv/pc/p1"), QStringLiteral("pw"), QStringLiteral("/c"), QStringLiteral("/r"), {});
        QVERIFY(!call.environment.contains(QStringLiteral("AWS_PROFILE")));
        QVERIFY(!call.environment.contains(QStringLiteral("RESTIC_PASSWORD_FILE")));
        QVERIFY(!call.environment.contains(QStringLiteral("RCLONE_CONFIG_OTHER_TYPE")));
        QCOMPARE(call.environment.value(QStringLiteral("RCLONE_CONFIG")), QStringLiteral("/r"));
        QVERIFY(call.environment.contains(QStringLiteral("PATH")));
    }
};

QTEST_GUILESS_MAIN(TestBackendMapping)
#include "tst_backend_mapping.moc"
