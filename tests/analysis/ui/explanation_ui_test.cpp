// The meridian explanation browser on the offscreen platform, over knowledge rows held in
// memory and over a knowledge base file.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include <QTemporaryDir>

#include <fstream>

#include "analysis/ui/explanationwindow.h"
#include "analysis/ui/textpanel.h"
#include "records/knowledgebase.h"
#include "store/schema.h"
#include "support/scriptedmessages.h"

using namespace olva;

namespace {

// Every text field of the row gets the value "mkey:field", such as "1:DtEA1", so a test can tell
// from a widget's text which row and field it shows. The picture stays empty.
KnowledgeRow Row(int mkey) {
    KnowledgeRow row{mkey, {}, {}};
    for (std::string_view field : kKnowledgeTextFields) {
        row.texts[std::string(field)] = std::to_string(mkey) + ":" + std::string(field);
    }
    return row;
}

// A small picture as a knowledge base stores it.
std::string PictureBytes() {
    // The 40×30 size is checked again from the shown pixmap, so the picture is shown without
    // scaling.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The database is declared before context, and context binds *db, so it needs db to exist first.
// The in-memory database has no schema, which is why opening the window over it fails.
struct Fixture {
    Fixture() : db(store::Database::InMemory()) {}
    std::unique_ptr<store::Database> db;
    test::ScriptedMessages messages;
    std::vector<int> tones;
    ExplanationContext context{
        *db, messages, [this](olva::ToneKind kind) { tones.push_back(static_cast<int>(kind)); }};
};

// Page and panel are indexes into the tabs and into the text panels of that tab. Page 0 holds the
// picture.
QString PanelText(ExplanationWindow& w, int page, int panel) {
    return w.Panel(page, panel)->Text()->toPlainText();
}

}  // namespace

class ExplanationUiTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnLungsAttributesAndTheFirstPage();
    void choosingAnEntryShowsItsRow();
    void anEmptySecondPrescriptionLeavesAnEmptyLine();
    void aMeridianWithoutARowKeepsThePreviousTexts();
    void anUnreadableKnowledgeBaseIsReportedWithoutOpening();
    void aKnowledgeBaseDamagedWhileOpenIsNamedWithWhatToDo();
};

void ExplanationUiTest::opensOnLungsAttributesAndTheFirstPage() {
    Fixture f;
    KnowledgeRow lung = Row(1);
    lung.picture = PictureBytes();
    KnowledgeRows table({lung, Row(12)});
    ExplanationWindow w(f.context, table);
    QCOMPARE(w.windowTitle(), QString("经络图示解说"));
    // The list always has twelve meridians, even though the table has only rows 1 and 12.
    QCOMPARE(w.Meridians()->count(), 12);
    QCOMPARE(w.Meridians()->item(0)->text(), QString(" 1. 手太阴  肺经"));
    QCOMPARE(w.Meridians()->item(11)->text(), QString("12. 足阳明  胃经"));
    QCOMPARE(w.Meridians()->currentRow(), 0);
    QCOMPARE(w.ShownMeridian(), 1);
    const char* const labels[] = {"表里属性:", "表里经络:", "天干属性:", "五行属性:",
                                  "子午流注:", "测 定 点:", "抑 制 点:", "兴 奋 点:"};
    const char* const fields[] = {"DtEA1", "DtEA2",  "DtEA3",  "DtEA4",
                                  "DtEA5", "DtPot1", "DtPot2", "DtPot3"};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(w.AttributeLabel(i)->text(), QString(labels[i]));
        // Attribute boxes 0 to 7 show, in order, DtEA1 to DtEA5 and then DtPot1 to DtPot3.
        QCOMPARE(w.Attribute(i)->text(), QString("1:") + fields[i]);
        QVERIFY(w.Attribute(i)->isReadOnly());
    }
    QCOMPARE(w.Pages()->count(), 5);
    const char* const pages[] = {"经络图例", "经络资料", "良导络资料", "医方资料", "养生资料"};
    for (int i = 0; i < 5; ++i) QCOMPARE(w.Pages()->tabText(i), QString(pages[i]));
    QCOMPARE(w.Pages()->currentIndex(), 0);
    QCOMPARE(w.Picture()->pixmap().size(), QSize(40, 30));
    QCOMPARE(PanelText(w, 1, 0), QString("1:DtMA1"));
    QCOMPARE(PanelText(w, 1, 1), QString("1:DtMH1"));
    QCOMPARE(PanelText(w, 1, 2), QString("1:DtML1"));
    QCOMPARE(PanelText(w, 2, 0), QString("1:DtMH5"));
    QCOMPARE(PanelText(w, 2, 1), QString("1:DtML5"));
    // Combined panels join two fields with a blank line. Here DtMH3 comes before DtMH2.
    QCOMPARE(PanelText(w, 3, 0), QString("1:DtMH3\n\n1:DtMH2"));
    QCOMPARE(PanelText(w, 3, 1), QString("1:DtML3\n\n1:DtML2"));
    QCOMPARE(PanelText(w, 4, 0), QString("1:DtMA3\n\n1:DtMH4"));
    QCOMPARE(PanelText(w, 4, 1), QString("1:DtML4"));
    QVERIFY(w.Panel(1, 0)->Text()->isReadOnly());
    QCOMPARE(w.Panel(1, 0)->Text()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(w.StatusText()->text(), QString("请至 [经络名称] 栏中,点选需要查询的经络数据"));
    QCOMPARE(w.CloseButton()->text(), QString("    离  开    "));
    // The window is shown first so that the close button has something visible to hide.
    w.show();
    w.CloseButton()->click();
    QVERIFY(!w.isVisible());
}

void ExplanationUiTest::choosingAnEntryShowsItsRow() {
    Fixture f;
    KnowledgeRows table({Row(1), Row(12)});
    ExplanationWindow w(f.context, table);
    // The list row is zero-based and ShownMeridian is one-based, so row 11 shows meridian 12.
    w.Meridians()->setCurrentRow(11);
    QCOMPARE(w.ShownMeridian(), 12);
    QCOMPARE(w.Attribute(5)->text(), QString("12:DtPot1"));
    QCOMPARE(PanelText(w, 1, 0), QString("12:DtMA1"));
    // Row(12) has no picture set, so the old picture is cleared rather than kept.
    QVERIFY(w.Picture()->pixmap().isNull());  // ST's row has no picture
}

void ExplanationUiTest::anEmptySecondPrescriptionLeavesAnEmptyLine() {
    Fixture f;
    KnowledgeRow lung = Row(1);
    // With DtMH2 missing, the separator is still added, so the panel ends with "\n\n".
    lung.texts.erase("DtMH2");
    KnowledgeRows table({lung});
    ExplanationWindow w(f.context, table);
    QCOMPARE(PanelText(w, 3, 0), QString("1:DtMH3\n\n"));
}

void ExplanationUiTest::aMeridianWithoutARowKeepsThePreviousTexts() {
    Fixture f;
    KnowledgeRows table({Row(1), Row(12)});
    ExplanationWindow w(f.context, table);
    w.Meridians()->setCurrentRow(11);
    // Row 4 is meridian 5, which has no row in the table. The texts of meridian 12 stay in place
    // and no message is shown.
    w.Meridians()->setCurrentRow(4);  // TE has no row
    QCOMPARE(w.ShownMeridian(), 5);
    QCOMPARE(w.Attribute(0)->text(), QString("12:DtEA1"));
    QVERIFY(f.messages.shown.empty());
}

void ExplanationUiTest::anUnreadableKnowledgeBaseIsReportedWithoutOpening() {
    Fixture f;  // an empty file: no table OVMTDB
    // The window must not open. There must be exactly one important message and a single tone,
    // recorded as kind 1.
    OpenExplanationWindow(nullptr, f.context);
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    QCOMPARE(f.messages.shown[0].first, int(kInformImportant));
    QCOMPARE(f.tones, std::vector<int>{1});
}

// The knowledge base file is damaged after the window opened on it (a table gone, pages
// overwritten): choosing a meridian names the file and says that deleting it brings the
// shipped copy back, rather than the engine's English.
void ExplanationUiTest::aKnowledgeBaseDamagedWhileOpenIsNamedWithWhatToDo() {
    enum class Damage { kTableGone, kPagesOverwritten };
    // Each kind of damage gets its own temporary directory and its own freshly built file.
    for (Damage damage : {Damage::kTableGone, Damage::kPagesOverwritten}) {
        QTemporaryDir dir;
        const std::filesystem::path file =
            std::filesystem::path(dir.path().toStdString()) / store::kKnowledgeFile;
        {
            auto db = store::Database::Create(file);
            store::CreateSchema(*db, store::FileLayout::kKnowledge);
            for (int mkey = 1; mkey <= 12; ++mkey) {
                store::Statement(*db, "INSERT INTO OVMTDB (MKEY, DtEA1) VALUES (?1, 'x')")
                    .Bind(1, mkey)
                    .Run();
            }
        }
        // The window opens while the file is still intact, and reads meridian 1 straight away.
        store::Database db(file, store::OpenMode::kReadOnly);
        records::KnowledgeBase table(db);
        test::ScriptedMessages messages;
        ExplanationContext context{db, messages, {}};
        ExplanationWindow w(context, table);
        QCOMPARE(w.ShownMeridian(), 1);

        if (damage == Damage::kTableGone) {
            // A second connection drops the table under the reader that is still open.
            store::Database writer(file, store::OpenMode::kSharedReadWrite);
            writer.Execute("DROP TABLE OVMTDB");
        } else {
            std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
            unsigned char header[100];
            bytes.read(reinterpret_cast<char*>(header), sizeof header);
            // The page size is the big-endian value in header bytes 16 and 17.
            const int pageSize = header[16] << 8 | header[17];
            ++header[27];  // the change counter: the connection reads the pages again
            bytes.seekp(0);
            bytes.write(reinterpret_cast<const char*>(header), sizeof header);
            const auto size = std::filesystem::file_size(file);
            // Every byte after the first page becomes 0xff, while the header page itself stays
            // intact. For example, a 4096-byte page size and a 16384-byte file give 12288 junk
            // bytes, written from offset 4096.
            const std::string junk(size - pageSize, '\xff');
            bytes.seekp(pageSize);
            bytes.write(junk.data(), static_cast<std::streamsize>(junk.size()));
        }
        // Choosing meridian 5 forces a new read, which is where the damage comes to light.
        w.Meridians()->setCurrentRow(4);
        QCOMPARE(messages.shown.size(), std::size_t{1});
        const std::string shown = messages.shown[0].second;
        // Only the text before the details marker is checked. The engine's own message may still
        // appear after that marker.
        const std::string head = shown.substr(0, shown.find("详细信息"));
        QVERIFY2(head.find(file.string()) != std::string::npos, shown.c_str());
        // The message must start by naming the knowledge base file, and must not pass on the
        // engine's English wording.
        QVERIFY2(head.find("知识库档案") == 0, shown.c_str());
        QVERIFY2(head.find("删除这个档案") != std::string::npos, shown.c_str());
        QVERIFY2(head.find("malformed") == std::string::npos, shown.c_str());
        QVERIFY2(head.find("no such table") == std::string::npos, shown.c_str());
    }
}

// QTEST_MAIN supplies main, which runs each private slot as a test.
QTEST_MAIN(ExplanationUiTest)
#include "explanation_ui_test.moc"
