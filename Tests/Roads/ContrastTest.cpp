/*
 * Checks the contrast, which pairs a submitted project with an audited one and writes one audit
 * project that carries both sides. Each test writes its samples with writeSamples, runs contrast()
 * or the costaudit program, and then looks at what was shown, logged, thrown or saved. Special
 * values reach the samples through the adjustProject and adjustUnit callbacks of SampleOptions, so
 * they must be set before the samples are written. Message presenters and log captures work by
 * scope and have to be alive while contrast() runs. A refusal makes contrast() return false after
 * its message, while a failure throws.
 */
#include "ContrastRoad.h"
#include "KAVAuditingDBUtils.h"
#include "MIRZipFile.h"
#include "SubmittedSide.h"
#include "UnitComposer.h"
#include "VELDebugLogUtils.h"
#include "YARMessageBox.h"

namespace {

class Contrast : public ContrastRoad
{};

// The callback sets each value in the project's options, not in those of a unit. It holds its own
// copy of the map, because it runs inside writeSamples, after this function has returned. Callers
// may still change the other fields of the result, such as units.
SampleOptions withOptions(const QVariantMap& values, const QString& region = "北京")
{
    return {.units = 1, .region = region, .adjustProject = [values](const ORBModel& bid, const ORBModel&) {
                for (auto value = values.begin(); value != values.end(); ++value)
                    optionOf(bid).setValue(value.key(), *value);
            }};
}

/// "table id field=value" for each figure of the audited side that is not 0, where the table keeps a submitted copy of
/// that field.
QStringList auditedFigures(const ORBTable& table)
{
    QStringList figures;
    for (const ORBRecord& row : table) {
        for (const ORBFieldSchema& field : table.tableSchema()) {
            if (field.kind == FieldKind::NestedTable) {
                figures << auditedFigures(row.asTable(field.name));
            } else if (field.dataType == DataType::Float && !field.name.startsWith(c_sSSPrefix) &&
                       table.hasField(c_sSSPrefix + field.name) && row.asFloat(field.name) != 0) {
                // A field gets here if it is a Float without the submitted prefix, has a prefixed
                // twin in the same table and is not 0. Fields without a twin are passed over, so
                // an empty list says nothing about them.
                figures << QStringLiteral("%1 %2 %3=%4")
                               .arg(table.fullName())
                               .arg(row.id())
                               .arg(field.name, row.asString(field.name));
            }
        }
    }
    return figures;
}

TEST_F(Contrast, ASubmittedOnlyUnitIsWorthNothingAndKeepsAllThatWasSubmitted)
{
    // Four units against one: a bill unit and a norm unit are only submitted.
    writeSamples({.units = 4}, {.units = 1});
    ASSERT_TRUE(contrast());
    const SavedProject result(m_output);
    const SavedProject submitted(m_submitted);

    for (const QString name : {"2号楼附属工程", "2号楼土建工程"}) {
        SCOPED_TRACE(name);
        const ORBModel unit = result.unit(result.node(name + "(送审)"));
        const ORBModel priced = submitted.unit(submitted.node(name));
        const ORBTable mixes = businessTable(priced, ptnMixResLMMDetail);
        EXPECT_EQ(businessTable(unit, ptn_SS_MixResLMMDetail).recordCount(), mixes.recordCount());
        EXPECT_EQ(businessTable(unit, ptnMixResLMMDetail).recordCount(), 0);
        // Emptied in the loaded submitted model once its rows are counted: the unit of the result
        // has none left in this table, and keepsSubmittedSide is given both models below.
        mixes.clear();
        for (const QString& scopes : {ptnFBFXBQWorkScope, ptnCSXMMeasureWorkScope}) {
            if (const ORBTable table = findBusinessTable(priced, scopes)) {
                EXPECT_EQ(businessTable(unit, scopes).recordCount(), 0);
                table.clear();
            }
        }
        EXPECT_TRUE(keepsSubmittedSide(unit, priced));

        QStringList figures;
        for (const ORBTable& table : unit.find(dbnBusinessDB).tables())
            figures << auditedFigures(table);
        EXPECT_EQ(figures, QStringList());
        // Null is asked for outright, because auditedFigures skips a stored 0 and would not report
        // one here.
        for (const ORBRecord& measure : businessTable(unit, ptnCSXMMeasureItem))
            EXPECT_TRUE(measure.isNull(pfn_SD_Amount));
        for (const ORBRecord& line : businessTable(unit, ptnFBFXLMMDetail)) {
            const ORBRecord norm = line.masterRecord(pfnNormItemID);
            ASSERT_TRUE(line.asBoolean(pfnIsRealDel) && norm.asBoolean(pfnIsRealDel));
            ASSERT_TRUE(line.masterRecord(pfnResID).asBoolean(pfnIsEmptyRes));
            ASSERT_FALSE(line.isNull(pfnGUID) || norm.isNull(pfnCode));
            ASSERT_EQ(norm.asFloat(pfnAmount), 0);
            ASSERT_TRUE(KAVAuditingDBUtils::getAudiRecByBusRec(line, false).isNull(c_sHTPrefix + pfnAmount));
        }
        EXPECT_EQ(businessTable(unit, ptnProjectInfo).findByID(projectNameInfoID).asString(pfnContent),
                  name + "(送审)");
    }
}

TEST_F(Contrast, OneSidedUnitsTakeTheProjectsTaxMethodOfTheSideTheyLack)
{
    SampleOptions submitted = withOptions({{pfnTaxMethod, 1}, {pfnAdjustFileNo, 11}});
    SampleOptions audited = withOptions({{pfnTaxMethod, 3}, {pfnAdjustFileNo, 33}});
    submitted.units = audited.units = 3;
    writeSamples(submitted, audited);
    // The tax methods 1 and 3 differ, which raises a question, and without a Yes the contrast
    // would stop before it writes a result.
    const YARMessageBox::PresenterScope yes([](const YARMessageBox::Message&) { return QMessageBox::Yes; });
    ASSERT_TRUE(contrast());

    const SavedProject result(m_output);
    const ORBModel dropped = result.unit(result.node("1号楼地下室工程(送审)"));
    const ORBModel added = result.unit(result.node("2号楼土建工程"));
    EXPECT_EQ(optionValue(dropped, pfnTaxMethod), 3);
    EXPECT_EQ(optionValue(dropped, pfnAdjustFileNo), 33);
    // The 2 is the unit's own submitted method. It is neither the submitted project's 1 nor the
    // audited project's 3, so a project value copied over it would show up here.
    EXPECT_EQ(optionValue(dropped, pfn_SS_TaxMethod), 2);
    EXPECT_EQ(optionValue(added, pfn_SS_TaxMethod), 1);
    EXPECT_EQ(optionValue(added, pfn_SS_AdjustFileNo), 11);
    const ORBRecord bill = businessTable(added, ptnFBFXBQItem)[0];
    // A unit that was only audited has no submitted amount, so both places must hold null; a 0
    // would read as an amount that was submitted.
    EXPECT_TRUE(bill.isNull(pfn_SS_Amount) && KAVAuditingDBUtils::getAudiRecByBusRec(bill, false).isNull(pfnAmount));
}

TEST_F(Contrast, MakesUpNoSubmittedQuantityOfABillTitle)
{
    const auto quantities = [](double quantity) {
        return SampleOptions{.adjustUnit = [quantity](const ORBModel& unit, const ORBRecord&) {
            if (const ORBTable titles = findBusinessTable(unit, ptnFBFXBQItemTitle))
                titles[0].setAsFloat(pfnQuantity, quantity);
        }};
    };
    writeSamples(quantities(3), quantities(5));
    ASSERT_TRUE(contrast());

    const SavedProject result(m_output);
    const ORBRecord title = businessTable(result.unit(result.node("1号楼土建工程")), ptnFBFXBQItemTitle)[0];
    EXPECT_EQ(title.asFloat(pfnQuantity), 5);
    // The submitted title had 3, but that is not carried over: the field stays null.
    EXPECT_TRUE(title.isNull(pfn_SS_Quantity)) << title.asString(pfn_SS_Quantity);
}

TEST_F(Contrast, TakesTheCostViewAndUnlinksWhatBelongsToTheUnits)
{
    const auto submitted = [](const ORBModel& bid, const ORBModel&) {
        appendRow(businessTable(bid, ptnBidderCostView), {{pfnCode, "f001"}, {pfnContent, "later"}});
        for (const ORBRecord& node : businessTable(bid, ptnBidNode))
            node.setAsFloat(pfn_FloorArea, 70);
    };
    // Both resources have a resource ID, but the first also lists related resources while the
    // second has null there. This difference decides which of them loses its link.
    const auto audited = [](const ORBModel& bid, const ORBModel&) {
        const ORBTable resources = businessTable(bid, ptnProvisionalResource);
        resources[0].setAsInteger(pfnResID, 1);
        resources[1].setAsInteger(pfnResID, 2);
        resources[0].setAsString(pfnRelatedResIDs, "1,3");
        resources[1].setIsNull(pfnRelatedResIDs);
    };
    writeSamples({.adjustProject = submitted}, {.adjustProject = audited});
    ASSERT_TRUE(contrast());

    const SavedProject result(m_output);
    EXPECT_EQ(businessTable(result.bid(), ptnBidderCostView)[0].asString(pfn_SS_Content), "later");
    const ORBTable resources = businessTable(result.bid(), ptnProvisionalResource);
    // The list "1,3" costs the first row its resource ID; the second row, without a list, keeps
    // its 2.
    EXPECT_TRUE(resources[0].isNull(pfnResID));
    EXPECT_EQ(resources[1].asInteger(pfnResID), 2);
    EXPECT_EQ(result.node("1号楼").asFloat(pfn_SS__FloorArea), 70);
    // The area was set on every submitted node, yet the contrast takes it over for the building
    // and not for the unit below it.
    EXPECT_TRUE(result.node("1号楼土建工程").isNull(pfn_SS__FloorArea));
}

TEST_F(Contrast, EachRuleRefusesWithItsOwnText)
{
    const QString taxQuestion = "您导入的送审工程与审定工程计税方式不同，是否继续进行对比审核";
    const struct
    {
        // Region of the submitted project. The audited one keeps the default region, so the rules
        // must follow the submitted side.
        QString region;
        QVariantMap audited;
        QStringList shown;
        bool goesOn = false;
        QMessageBox::StandardButton answer = QMessageBox::No;
    } cases[] = {
        {"shanxi", {{pfnIsCompleteRate, 1}, {pfnTaxMethod, 1}}, {"计费方式不同，无法进行对比！"}},
        {"YunNan", {{pfnJobTplName, "other"}}, {"普通清单与国际清单暂不支持对比审核，请重新导入！"}},
        {"YunNan", {{pfnJobTplName, "PLAIN"}}, {}, true},
        {"SHANGHAI", {{pfnChargingWay, 1}}, {"送审和审定不是同类文件，请重新输入!"}},
        {"HeBei", {{pfnIsCompleteRate, 1}, {pfnJobTplName, "other"}, {pfnChargingWay, 1}}, {}, true},
        {"HeBei", {{pfnTaxAdjustID, 1}}, {"送审和审定不是相同税改文件，请重新输入!"}},
        {"HeBei", {{pfnTaxMethod, 1}}, {taxQuestion}},
        {"HeBei", {{pfnTaxMethod, 1}, {pfnTaxAdjustID, 1}}, {taxQuestion}, true, QMessageBox::Yes},
    };
    // The submitted template name is "plain" throughout. "PLAIN" passes in YunNan, so case does
    // not count there. HeBei lets through a different rate flag, template name and charging way,
    // which stop shanxi, YunNan and SHANGHAI, so these rules depend on the region. In the last
    // case tax method and tax adjustment both differ, but only the question appears: after a Yes
    // the adjustment no longer refuses.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.region + ' ' + test.audited.keys().join(' '));
        writeSamples(withOptions({{pfnJobTplName, "plain"}}, test.region), withOptions(test.audited));
        QStringList shown;
        const YARMessageBox::PresenterScope presenter([&](const YARMessageBox::Message& message) {
            shown << message.text;
            return test.answer;
        });
        EXPECT_EQ(contrast(), test.goesOn);
        EXPECT_EQ(shown, test.shown);
    }

    // The preview style leads to an exception instead of a message, whichever of the two projects
    // has it.
    const SampleOptions preview = withOptions({{pfnBQEstiStyle, int(BQEstiStyle::Preview)}});
    writeSamples(preview, {});
    EXPECT_THROW_WITH(contrast(), VELException, "19清单体验版");
    writeSamples({}, preview);
    EXPECT_THROW_WITH(contrast(), VELException, "19清单体验版");
}

TEST_F(Contrast, ReportsItsProgressAndEndsItAfterAFailedUnit)
{
    MainProgressLog log;
    m_setup.progressForm = &log;
    writeSamples({.units = 0}, {.units = 0});
    ASSERT_TRUE(contrast());
    // Two progress displays follow each other, and each is closed by its own "end". The first
    // covers the upgrade of both files, with 30 once the submitted one is done; the second moves
    // in thirds, 0, 33 and 66, and then to 100.
    EXPECT_EQ(log.calls, QStringList({"begin 生成审核", "0 开始生成审核", "30 送审工程升级完成，开始升级审定工程",
                                      "100 审定工程升级完成，进入项目结构匹配", "end", "begin 开始对比审定送审",
                                      "0 正在处理单位工程...", "33 正在处理单位工程...", "66 正在处理单位工程...",
                                      "100 审核完成", "end"}));

    // Spoils one unit and leaves the project's options alone, so the contrast fails while it works
    // on a unit and the message can name node 7.
    writeSamples({}, {.adjustUnit = [](const ORBModel& unit, const ORBRecord& node) {
                     if (node.id() == 7)
                         optionOf(unit).setAsEnum(pfnBQEstiStyle, BQEstiStyle::Preview);
                 }});
    const VELDebugLogUtils::Capture debugLog;
    const QString failure = "工程BidNodeID=7,转换失败:当前工程为19清单体验版";
    EXPECT_THROW_WITH(contrast(), MIRException, failure);
    EXPECT_EQ(log.calls.last(), "end");
    const QString reader = "KAVYSBidProjectReader::readContrast: ";
    const QStringList lines = debugLog.lines().filter(reader).replaceInStrings(reader, QString());
    // Ends the test on a wrong count, since lines[4] and lines[5] would be out of range in a
    // shorter list.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 4), QStringList({"readContrast begin", "read shFileName begin", "read sdFileName begin",
                                            "execBidCompareModelBuilder begin"}));
    EXPECT_TRUE(lines[4].startsWith("read sdfile exception " + failure)) << lines[4];
    EXPECT_EQ(lines[5], "readContrast exception");

    const Outcome failed = costaudit({"contrast", m_submitted, m_audited, "-o", "failed.kav5"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(failure) && failed.out.isEmpty()) << failed.err;
    EXPECT_FALSE(fileExists(path("failed.kav5")));
}

TEST_F(Contrast, ThePasswordOfEitherProjectStaysOnTheResult)
{
    m_setup.password = "secret";
    // Each round first writes both files without a password and then replaces one by a locked
    // copy. So exactly one side is locked at a time, and the result must be locked whichever side
    // it was.
    for (const QString& locked : {m_submitted, m_audited}) {
        writeSamples({.units = 0}, {.units = 0});
        writeSample(locked, {.units = 0}, m_setup.password);
        ASSERT_TRUE(contrast());
        EXPECT_THROW(readArchiveInfo(m_output), MIRZipException);
        EXPECT_TRUE(readArchiveInfo(m_output, m_setup.password).isAudit);
    }
}

TEST_F(Contrast, EveryLineOfAResourceNormUnderAMeasureReachesAnAuditedLine)
{
    // Both sides enter a pipe like a norm under the scaffolding, with lines on the pipe itself and on its fittings in
    // the order given. The lines on the pipe pair when both sides have one; every other line pairs by its code.
    enum class Line { Pipe, Fittings };
    const auto withPipe = [](std::vector<Line> lines) {
        return [lines](const ORBModel& unit, const ORBRecord& node) {
            // The callback can be called without a node, and asking an empty record for its name
            // must be avoided; units of other names stay as the sample made them.
            if (!node || node.asString(pfnNodeName) != "1号楼土建工程")
                return;
            const UnitComposer composer(unit);
            const ORBRecord measure = businessTable(unit, ptnCSXMMeasureItem).locate(pfnCode, "011701001001");
            const ORBRecord pipe = composer.addResource("ZC9", "钢管", CostType::PrimaryMaterial, 30);
            const ORBRecord norm = composer.addNorm(measure, "ZC9", "钢管", "QDL");
            norm.setAsEnum(pfnNormItemType, NormItemType::Resource);
            norm.setAsInteger(pfnResID, pipe.id());
            for (const Line line : lines) {
                if (line == Line::Pipe)
                    composer.addLine(norm, pipe, 1);
                else
                    composer.addLine(norm, composer.addResource("ZC10", "管件", CostType::Material, 4), 0.5);
            }
        };
    };
    struct Case
    {
        std::vector<Line> submitted, audited;
        QStringList lines; ///< each audited line: submitted code, usage and rate, whether only submitted, amount
    };
    // The amount is usage times rate times the norm's quantity. Both audited amounts fit a
    // quantity of 233.5: 1 * 30 * 233.5 = 7005 for the pipe and 0.5 * 4 * 233.5 = 467 for the
    // fittings. Empty columns in front mark an audited line without a submitted partner. A line
    // that was only submitted follows as deleted, with amount 0 but its submitted usage and rate
    // intact.
    const Case cases[] = {
        {{Line::Pipe, Line::Fittings}, {Line::Pipe}, {"ZC9|1|30|False|7005", "ZC10|0.5|4|True|0"}},
        {{Line::Fittings, Line::Pipe}, {Line::Pipe}, {"ZC9|1|30|False|7005", "ZC10|0.5|4|True|0"}},
        {{Line::Fittings}, {Line::Pipe}, {"|||False|7005", "ZC10|0.5|4|True|0"}},
        {{Line::Pipe}, {Line::Fittings}, {"|||False|467", "ZC9|1|30|True|0"}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.lines.join(u' ').toStdString());
        writeSamples({.adjustUnit = withPipe(entry.submitted)}, {.adjustUnit = withPipe(entry.audited)});
        ASSERT_TRUE(contrast());

        const SavedProject result(m_output);
        const ORBModel unit = result.unit(result.node("1号楼土建工程"));
        const ORBRecord norm = businessTable(unit, ptnCSXMNormItem).locate(pfnCode, "ZC9");
        QStringList lines;
        for (const ORBRecord& line : rowsLinkedTo(businessTable(unit, ptnCSXMLMMDetail), pfnNormItemID, norm.id())) {
            lines.append(QStringList{line.asString(pfn_SS_Code), line.asString(pfn_SS_Usage),
                                     line.asString(pfn_SS_Rate), line.asString(pfnIsRealDel), line.asString(pfnAmount)}
                             .join(u'|'));
        }
        EXPECT_EQ(lines, entry.lines);
    }
}

TEST_F(Contrast, KeepsEveryFileOfTheSubmittedProjectUnderItsCopyAndEveryAuditedOneInPlace)
{
    writeSamples();
    // Both archives get an entry of the same name with different text, so a mix-up of the sides
    // would show. The changed archive is saved under another name and then copied over the file it
    // was read from.
    const auto addNotes = [this](const QString& file, const QByteArray& text) {
        MIRZipFile archive(file);
        archive.addData("Notes/readme.txt", text);
        archive.saveToFile(path("notes.vel5"));
        copyFile(path("notes.vel5"), file);
    };
    addNotes(m_submitted, "送审说明");
    addNotes(m_audited, "审定说明");
    ASSERT_TRUE(contrast());

    const MIRZipFile result(m_output);
    EXPECT_EQ(result.readEntry("ORBFiles/EditorSHFile/Notes/readme.txt"), "送审说明");
    EXPECT_EQ(result.readEntry("Notes/readme.txt"), "审定说明");
    expectSubmittedCopy(m_submitted, m_output);
}

TEST_F(Contrast, TheProgramGoesOnAfterAQuestionOnlyWithYes)
{
    writeSamples({}, withOptions({{pfnTaxMethod, 1}}));
    // Without --yes the program takes its question as declined: the text goes to the error output,
    // the exit code is 1 and no file is written.
    const Outcome declined = costaudit({"contrast", m_submitted, m_audited, "-o", m_output});
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(declined.err.contains("计税方式不同")) << declined.err;
    EXPECT_FALSE(fileExists(m_output));

    const Outcome done = costaudit({"contrast", m_submitted, m_audited, "-o", m_output, "--yes"});
    EXPECT_EQ(done.exitCode, 0) << done.err;
    EXPECT_TRUE(done.out.contains("submitted only    2号楼\n")) << done.out;
    EXPECT_TRUE(fileExists(m_output));
}

} // namespace
