// The catalogue carried in the program and its reader.
#include "db/upgrade_catalogue.h"

#include "platform/fb/text_codec.h"

#include <QBuffer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QByteArray packetText()
{
    // Inflating the embedded resource yields the raw packet bytes; a damaged stream throws
    // DatasetError, as DamagedStreamIsRefused shows.
    return db::inflateZlib(db::catalogueResource());
}

db::MemoryTable loaded()
{
    // Each call loads the catalogue into a new table, so no test sees another's rows.
    db::MemoryTable md;
    db::loadUpgradeCatalogue(md);
    return md;
}

} // namespace

TEST(UpgradeCatalogue, IsOneZlibStreamOfAWindows1250PacketWithCrLf)
{
    const QByteArray compressed = db::catalogueResource();
    ASSERT_GE(compressed.size(), 2);
    // The first two bytes must equal the zlib stream header the catalogue is expected to carry.
    EXPECT_EQ(static_cast<unsigned char>(compressed[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(compressed[1]), 0xDA);

    const QByteArray xml = packetText();
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"));
    // The pattern matches any LF not preceded by CR. fromLatin1 maps each byte to one character,
    // so Windows-1250 bytes cannot disturb the match.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("[^\\r]\\n")).match(QString::fromLatin1(xml)).hasMatch());
    EXPECT_TRUE(xml.contains("<datapacket version=\"2.000\" destination=\"\""));
    // VOVEZADUVA_TEST_SUPPORTED is the number of versions the catalogue holds; the packet's
    // declared record count must equal it.
    EXPECT_TRUE(xml.contains(QStringLiteral("<recorddata count=\"%1\">").arg(VOVEZADUVA_TEST_SUPPORTED).toUtf8()));
    // Base64 lines are wrapped at 76 characters.
    static const QRegularExpression section(QStringLiteral("<!\\[CDATA\\[([^\\]]*)\\]\\]>"));
    int sections = 0;
    // Each CDATA section holds one script in base64. The counter grows in the loop's increment,
    // after each section's lines are checked, so it ends at the number of sections, which must
    // match one per row.
    for (auto it = section.globalMatch(QString::fromLatin1(xml)); it.hasNext(); ++sections) {
        for (const QString& line : it.next().captured(1).split(QStringLiteral("\r\n")))
            EXPECT_LE(line.size(), 76);
    }
    EXPECT_EQ(sections, VOVEZADUVA_TEST_SUPPORTED);
}

TEST(UpgradeCatalogue, HoldsVersionsOneToSupportedInOrder)
{
    const db::MemoryTable md = loaded();
    ASSERT_EQ(md.rowCount(), VOVEZADUVA_TEST_SUPPORTED);
    ASSERT_EQ(md.fields.size(), 2);
    EXPECT_EQ(md.fields[0].name, QStringLiteral("VERSION_NUMBER"));
    EXPECT_EQ(md.fields[0].datatype, QStringLiteral("integer"));
    EXPECT_TRUE(md.fields[0].required);
    EXPECT_EQ(md.fields[1].name, QStringLiteral("LONG_SCRIPT"));
    EXPECT_EQ(md.fields[1].datatype, QStringLiteral("memo"));
    for (int i = 0; i < md.rowCount(); ++i) {
        // Rows are ordered by version, so rows[i] holds version i + 1, and no script may be blank.
        EXPECT_EQ(md.rows[i][0].toInt(), i + 1);
        EXPECT_FALSE(md.rows[i][1].toString().trimmed().isEmpty()) << "version " << i + 1;
    }
}

TEST(UpgradeCatalogue, ScriptsKeepTheirTextsForTheServer)
{
    const db::MemoryTable md = loaded();
    // The server finds the library by its bare name on this platform.
    EXPECT_TRUE(db::upgradeScript(md, 1).contains(QStringLiteral("MODULE_NAME 'Vermo_UDF';")));
    EXPECT_FALSE(db::upgradeScript(md, 1).contains(QStringLiteral(".dll")));
    // Run without parameter substitution, procedure bodies keep their ":NAME".
    EXPECT_TRUE(db::upgradeScript(md, 39).contains(QStringLiteral("WHERE PREMENNA=:PREMENNA INTO JEDIN;")));
    // The expected texts keep their CRLF line endings and trailing terminator exactly.
    EXPECT_EQ(db::upgradeScript(md, 20),
              QStringLiteral("insert into ponuky (jedin,cislo,text,zaradenie,poradie)\r\n"
                             "values (gen_id(ponuky_id,1),0,'nevybavené','stav_reklamacie',0);\r\n"));
    EXPECT_EQ(db::upgradeScript(md, 76),
              QStringLiteral("declare external function addYear\r\ntimestamp, int\r\nreturns timestamp\r\n"
                             "entry_point 'addYear' module_name 'fbudf';\r\n"));
    // A version past the last one gives a null QString, not an empty one.
    EXPECT_TRUE(db::upgradeScript(md, VOVEZADUVA_TEST_SUPPORTED + 1).isNull());
}

TEST(UpgradeCatalogue, DamagedStreamIsRefused)
{
    QByteArray compressed = db::catalogueResource();
    // A stream cut in half and one with its middle byte altered (bits flipped by XOR 0x55) must
    // both be refused.
    EXPECT_THROW(db::inflateZlib(compressed.left(compressed.size() / 2)), db::DatasetError);
    compressed[compressed.size() / 2] = static_cast<char>(compressed[compressed.size() / 2] ^ 0x55);
    EXPECT_THROW(db::inflateZlib(compressed), db::DatasetError);
}

namespace {

// A packet of one memo column and the given rows (already formatted).
QByteArray packet(const QByteArray& rows, const QByteArray& version = "2.000", int count = 1)
{
    // The header and field definitions are fixed to match the catalogue. The version and the
    // declared record count are parameters, so a test can make them disagree with the rows.
    return "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<datapacket version=\"" + version +
           "\" destination=\"\" day=\"3\" month=\"4\" year=\"2011\" hour=\"5\" min=\"6\" sec=\"7\" msec=\"8\">\r\n"
           "<metadata fielddefs=\"yes\" indexdefs=\"no\" recorddata=\"yes\" changes=\"no\"><fielddefs count=\"2\">\r\n"
           "<fielddef name=\"VERSION_NUMBER\" fieldkind=\"data\" datatype=\"integer\" fieldsize=\"0\" required=\"true\"/>\r\n"
           "<fielddef name=\"LONG_SCRIPT\" fieldkind=\"data\" datatype=\"memo\" fieldsize=\"8\" required=\"false\"/>\r\n"
           "</fielddefs><indexdefs count=\"0\"></indexdefs></metadata>\r\n<recorddata count=\"" +
           QByteArray::number(count) + "\">\r\n" + rows + "</recorddata>\r\n</datapacket>\r\n";
}

QByteArray row(int version, const QByteArray& scriptField)
{
    return "<row><field name=\"VERSION_NUMBER\" value=\"" + QByteArray::number(version) + "\"/>" + scriptField +
           "</row>\r\n";
}

// The declared size is passed apart from the bytes, so a test can state a size that differs from
// the decoded length.
QByteArray cdata(const QByteArray& bytes, qsizetype size)
{
    return "<field name=\"LONG_SCRIPT\" size=\"" + QByteArray::number(size) + "\"><![CDATA[" + bytes.toBase64() +
           "]]></field>";
}

db::MemoryTable read(const QByteArray& bytes)
{
    db::MemoryTable md;
    db::TXMLDataset reader;
    // The reader writes into md through this pointer, which must be set before loading.
    reader.dataset = &md;
    reader.loadFromBytes(bytes);
    return md;
}

} // namespace

TEST(TXMLDataset, ReadsValuesSizesAndNulls)
{
    // The script is encoded to Windows-1250 before base64, so the reader must undo both steps to
    // give back the original text.
    const QByteArray text = fb::toWin1250(QStringLiteral("select 'čšž'\r\n"));
    const db::MemoryTable md =
        read(packet(row(7, cdata(text, text.size())) + row(8, "<field name=\"LONG_SCRIPT\" size=\"0\"></field>") +
                        row(9, "<field name=\"LONG_SCRIPT\" size=\"-1\"></field>"),
                    "2.000", 3));
    ASSERT_EQ(md.rowCount(), 3);
    EXPECT_EQ(md.rows[0][0], QVariant(7));
    EXPECT_EQ(md.rows[0][1].toString(), QStringLiteral("select 'čšž'\r\n"));
    // A size of 0 gives a valid empty value, while a size of -1 gives an invalid QVariant, the
    // reader's null.
    EXPECT_TRUE(md.rows[1][1].isValid());
    EXPECT_TRUE(md.rows[1][1].toString().isEmpty());
    EXPECT_FALSE(md.rows[2][1].isValid());
    // locate returns the row index for the version, here 1 for version 8.
    EXPECT_EQ(md.locate(QStringLiteral("VERSION_NUMBER"), 8), 1);
}

TEST(TXMLDataset, ReportsEachFaultWithItsText)
{
    const QByteArray script = "select 1 from rdb$database";
    const struct {
        const char* what;
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"three attributes", packet(row(1, "<field name=\"LONG_SCRIPT\" size=\"1\" value=\"x\"></field>")),
         "Insufficient number of parameters"},
        {"one attribute", packet(row(1, "<field name=\"LONG_SCRIPT\"></field>")), "Insufficient number of parameters"},
        {"unknown attribute", packet(row(1, "<field name=\"LONG_SCRIPT\" length=\"3\"></field>")),
         "Unexpected parameter(s)"},
        {"no name", packet(row(1, "<field value=\"1\" size=\"3\"></field>")), "Unexpected parameter(s)"},
        {"size differs", packet(row(1, cdata(script, script.size() + 1))), "Unexpected CDATA Size"},
        {"rows missing", packet(row(1, cdata(script, script.size())), "2.000", 2),
         "Insufficient Record Count Received"},
        {"newer packet", packet(row(1, cdata(script, script.size())), "3.000"), "Incompatible file verion"},
    };
    // Each case must throw DatasetError with exactly the given text; returning normally fails the
    // case.
    for (const auto& c : cases) {
        try {
            read(c.bytes);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const db::DatasetError& e) {
            EXPECT_STREQ(e.what(), c.error) << c.what;
        }
    }
}

TEST(TXMLDataset, NeedsATargetAndAStream)
{
    db::TXMLDataset reader;
    QBuffer buffer;
    buffer.open(QIODevice::ReadOnly);
    try {
        // The empty buffer shows that the missing target is reported before anything is read.
        reader.loadFromStream(&buffer);
        ADD_FAILURE() << "no error without a target";
    } catch (const db::DatasetError& e) {
        EXPECT_STREQ(e.what(), "Dataset not assigned");
    }
    db::MemoryTable md;
    reader.dataset = &md;
    // With a target set, a null stream is still refused.
    EXPECT_THROW(reader.loadFromStream(nullptr), db::DatasetError);
}
