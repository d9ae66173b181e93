/*
 * Builds the SQL text for saving, resuming, listing and deleting saved works and for paper
 * management; each function returns a fresh statement whose values come in as named parameters.
 * Wide grid rows get their column and parameter lists from columns(), so the insert statements and
 * SavedWorkReader's col_NN reads agree on two-digit names. The statements rely on SQLite features
 * such as rowid, Insert Or Ignore, instr and json_each.
 */
#include "records/RecordStatements.h"

namespace RecordSql {
namespace {

/// ", col_00, col_01, ..." and ", :c00, :c01, ..." for `count` cells.
QString columns(const char* prefix, int count)
{
    QString text;
    // Width 2 with a '0' fill pads the index: the prefix ":c" with a count of 2 gives ", :c00,
    // :c01".
    for (int i = 0; i < count; ++i)
        text += QStringLiteral(", %1%2").arg(QLatin1String(prefix)).arg(i, 2, 10, QLatin1Char('0'));
    return text;
}

} // namespace

QStringList workTables()
{
    // Every table listed here carries UNIQ_KEY, so running deleteWorkRows for each table with the
    // same :key clears one saved work from all of them.
    return { QStringLiteral("RecPaperTemp4"), QStringLiteral("RecPaperTemp1"), QStringLiteral("RecVariable"),
        QStringLiteral("RecQUES050Score"), QStringLiteral("RecQUES050Ques"), QStringLiteral("RecQUES031Grid"),
        QStringLiteral("RecQues02bGrid"), QStringLiteral("RecRangeTopic"), QStringLiteral("RecRangeSubject"),
        QStringLiteral("RecRangeSource"), QStringLiteral("RecRangeLesson"), QStringLiteral("RecQUES041AQuesType"),
        QStringLiteral("RecMaster") };
}

// Or Ignore keeps an existing row when the same key is saved again; completeMaster then overwrites
// that row's fields.
QString insertMaster() { return QStringLiteral("Insert Or Ignore Into RecMaster ( UNIQ_KEY ) Values ( :key )"); }

QString completeMaster()
{
    return QStringLiteral("Update RecMaster Set SCHO_GRD=:scho_grd,SAVE_DATE=:save_date,SAVE_TIME=:save_time,"
                          "QUES_MTHD=:ques_mthd,LAST_STEP=:last_step,SEL_QUES_CNT=:sel_ques_cnt,SUBJ_CODE=:subj_code,"
                          "CLASS_TERM=:class_term,CLASS_TERM_DESC=:class_term_desc Where UNIQ_KEY = :key");
}

QString insertLesson() { return QStringLiteral("Insert into RecRangeLesson (uniq_key, LESN_NUM ) Values( :key, :lesson )"); }

QString insertVariable()
{
    return QStringLiteral("Insert Into RecVariable ( UNIQ_KEY, var_name, Var_data ) Values ( :key, :name, :data )");
}

QString insertTypeGridRow()
{
    // 33 cells, col_00 to col_32, matching the 33 cells typeGridRows reads back.
    return QStringLiteral("Insert Into RecQues031Grid ( UNIQ_KEY, row") + columns("col_", 33)
        + QStringLiteral(" ) Values( :key, :row") + columns(":c", 33) + QStringLiteral(" )");
}

QString insertListRow()
{
    // QUES_CATE is always written as an empty string literal, not as a parameter.
    return QStringLiteral("Insert Into RecPaperTemp4 ( UNIQ_KEY, type_seq, QUES_NO, DIFC_CODE, QUES_TYPE, QUES_CATE, "
                          "ANS_NUM ) Values( :key, :type_seq, :ques_no, :difc_code, :ques_type, '', :ans_num )");
}

QString insertWeightRow()
{
    // The column names here are Col_ with a capital C; SQLite matches column names without regard
    // to case, so the table reached is the same either way.
    return QStringLiteral("Insert Into RecQues02bGrid ( UNIQ_KEY, DataType, Row") + columns("Col_", 5)
        + QStringLiteral(" ) Values( :key, :data_type, :row") + columns(":c", 5) + QStringLiteral(" )");
}

QString insertPaperTypeRow()
{
    return QStringLiteral("Insert Into RecQUES041AQuesType ( UNIQ_KEY, row") + columns("col_", 16)
        + QStringLiteral(" ) Values( :key, :row") + columns(":c", 16) + QStringLiteral(" )");
}

QString insertFilterRow()
{
    // Filter rows share RecQUES041AQuesType with the paper type rows but fill only col_00;
    // readFilters orders them by rowid, while readPaperTypeRows orders by row.
    return QStringLiteral("Insert Into RecQUES041AQuesType ( UNIQ_KEY, row, col_00 ) Values( :key, :row, :c00 )");
}

QString deleteWorkRows(const QString& table)
{
    // The table is one of workTables(), never outside input.
    Q_ASSERT(workTables().contains(table));
    return QStringLiteral("Delete From ") + table + QStringLiteral(" Where UNIQ_KEY = :key");
}

QString readMaster()
{
    // Cnt: the question types of the saved subject (the subject list up to its first comma, any level) that have
    // a main type.
    return QStringLiteral("Select M.*, ( Select Count(*) From CodeQuesType Where SUBJ_CODE = "
                          "Case When instr(M.SUBJ_CODE, ',') > 0 Then substr(M.SUBJ_CODE, 1, instr(M.SUBJ_CODE, ',') - 1) "
                          "Else M.SUBJ_CODE End And MAIN_QUES_TYPE <> '' ) As Cnt From RecMaster M "
                          "Where M.UNIQ_KEY = :key");
}

QString readLessons() { return QStringLiteral("Select * From RecRangeLesson Where uniq_key = :key Order By rowid"); }

QString readVariables() { return QStringLiteral("Select * From RecVariable Where uniq_key = :key Order By rowid"); }

QString readList()
{
    // Lines of one type group share their type_seq: the row id keeps them in the order they were written.
    return QStringLiteral("Select R.*, ( Select CLASS_TERM || LESN_NUM From QuesMaster Where QUES_NO = R.QUES_NO ) "
                          "As class From RecPaperTemp4 R Where R.uniq_key = :key And substr(R.type_seq, 1, 1) = :digit "
                          "Order By R.type_seq, R.rowid");
}

QString readFilters() { return QStringLiteral("Select * From RecQUES041AQuesType Where uniq_key = :key Order By rowid"); }

QString readPaperTypeRows()
{
    return QStringLiteral("Select * From RecQUES041AQuesType Where uniq_key = :key Order By row");
}

// Ordered through int(row), unlike the other grid reads, which order by row as it is stored.
QString readTypeGrid() { return QStringLiteral("Select * From RecQues031Grid Where uniq_key = :key Order By int(row)"); }

QString readWeights()
{
    return QStringLiteral("Select * From RecQues02bGrid Where uniq_key = :key And DataType = :data_type Order By Row");
}

QString readQuestion()
{
    // Joins each question to its detail lines and its type description, giving one row per
    // QuesDetail line in DATA_SEQ order; a question for which any join finds no match gives no
    // rows at all.
    return QStringLiteral("Select a.QUES_NO, b.QUES_DETL, a.DIFC_CODE, a.CLASS_TERM, a.LESN_NUM, a.QUES_TYPE, a.ANS_NUM, "
                          "c.QUES_TYPE_SEQ, c.QUES_TYPE_DESC From QuesMaster a, QuesDetail b, CodeQuesType c "
                          "Where a.ques_no = b.ques_no And a.SCHO_GRD = c.SCHO_GRD And a.SUBJ_CODE = c.SUBJ_CODE "
                          "And a.QUES_TYPE = c.QUES_TYPE And a.QUES_NO = :ques_no Order By b.DATA_SEQ");
}

QString listWorks()
{
    // One row per saved work, ordered by key, with only the columns the records window lists.
    return QStringLiteral("Select UNIQ_KEY, SAVE_DATE, QUES_MTHD, LAST_STEP, SEL_QUES_CNT, CLASS_TERM_DESC "
                          "From RecMaster Order By UNIQ_KEY");
}

QString paperManagementLevel() { return QStringLiteral("Select scho_grd From SelectTxt"); }

QString volumes()
{
    // Volumes are ordered first by the third and fourth characters of CLASS_TERM, then by the
    // whole code.
    return QStringLiteral("Select CLASS_TERM, CLASS_TERM_DESC From CodeBookNum Where SCHO_GRD = :grd "
                          "And SUBJ_CODE = :subj Group By CLASS_TERM, CLASS_TERM_DESC "
                          "Order By substr(CLASS_TERM, 3, 2), CLASS_TERM");
}

// json_each expands :terms, a JSON array bound as one text value, into rows; a paper matches when
// any term wrapped in parentheses appears in CLASS_TERM_ST, ignoring case.
QString papers()
{
    // A paper's class-term list holds one "(" + class term + ")" item per chosen book and source.
    return QStringLiteral("Select * From PaperMaster Where SCHO_GRD = :grd And SUBJ_CODE = :subj And Exists "
                          "( Select 1 From json_each(:terms) Where "
                          "instr(upper(PaperMaster.CLASS_TERM_ST), upper('(' || value || ')')) > 0 ) "
                          "Order By pper_no");
}

QString deletePaper() { return QStringLiteral("Delete From PaperMaster Where pper_no = :pper_no"); }

} // namespace RecordSql
