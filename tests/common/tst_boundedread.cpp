#include "common/BoundedRead.h"
#include "common/Medium.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <QTest>

namespace {

// A buffer that remembers the most it was ever asked to read at once: what a caller asks of the
// device is what it allocates for the answer (Qt's read(maxSize) sizes its result first).
class RecordingBuffer : public QBuffer
{
public:
    qint64 largestRequest = 0;
    bool failReads = false;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        largestRequest = std::max(largestRequest, maxSize);
        return failReads ? -1 : QBuffer::readData(data, maxSize);
    }
};

} // namespace

class TestBoundedRead : public QObject
{
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
    void smallFileUnderAHugeLimit();
    void failingDevice();
};

void TestBoundedRead::sizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("tooLarge");
    QTest::newRow("empty") << 0 << 100 << false;
    QTest::newRow("small") << 10 << 100 << false;
    QTest::newRow("exactly the limit") << 100 << 100 << false;
    QTest::newRow("one byte over") << 101 << 100 << true;
    QTest::newRow("several chunks") << 200000 << 300000 << false;
    QTest::newRow("over after several chunks") << 200000 << 199999 << true;
}

void TestBoundedRead::sizes()
{
    QFETCH(int, size);
    QFETCH(int, limit);
    QFETCH(bool, tooLarge);
    QByteArray content(size, '\0');
    for (int i = 0; i < size; ++i)
        content[i] = char(i * 7);
    RecordingBuffer device;
    device.setData(content);
    QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    bool over = !tooLarge;
    const std::optional<QByteArray> bytes = readBounded(device, limit, &over);
    QCOMPARE(over, tooLarge);
    QCOMPARE(bytes.has_value(), !tooLarge);
    if (bytes)
        QCOMPARE(*bytes, content);
}

void TestBoundedRead::smallFileUnderAHugeLimit()
{
    // The sheet import and the certificate file read under the medium's limit of 256 MiB: a file of
    // a few bytes must not cost that much memory.
    RecordingBuffer device;
    device.setData(QByteArray("1;CANETA;1,75\r\n"));
    QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const std::optional<QByteArray> bytes = readBounded(device, Medium::ReadLimit);
    QVERIFY(bytes);
    QCOMPARE(*bytes, QByteArray("1;CANETA;1,75\r\n"));
    QVERIFY2(device.largestRequest <= 64 * 1024, QByteArray::number(device.largestRequest));
    QVERIFY2(bytes->capacity() <= 64 * 1024, QByteArray::number(bytes->capacity()));

    // A real file, through Qt's buffered reads.
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(QByteArray(5000, 'x')), 5000);
    QVERIFY(file.seek(0));
    const std::optional<QByteArray> fromFile = readBounded(file, Medium::ReadLimit);
    QVERIFY(fromFile);
    QCOMPARE(fromFile->size(), 5000);
    QVERIFY2(fromFile->capacity() <= 64 * 1024, QByteArray::number(fromFile->capacity()));
}

void TestBoundedRead::failingDevice()
{
    RecordingBuffer device;
    device.setData(QByteArray(10, 'x'));
    device.failReads = true;
    QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    bool tooLarge = true;
    QCOMPARE(readBounded(device, 100, &tooLarge), std::nullopt);
    QVERIFY(!tooLarge);
}

QTEST_GUILESS_MAIN(TestBoundedRead)
#include "tst_boundedread.moc"
