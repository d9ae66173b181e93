-- The question bank of Quellon命題系統 (database/Examine.db).
--
-- Names are those the statements use; SQLite compares table and column names without regard to case.
-- Text columns are NOT NULL DEFAULT '' so that an unset text reads as ''. Codes, keys and flags compare
-- without regard to case (COLLATE NOCASE), as the bank always has. Counts are INTEGER, lengths REAL.
-- The program checks user_version (last line) when it connects.

-- ---------------------------------------------------------------------------------------------------------
-- Codes: school levels, subjects, books, lessons, exam ranges, topics, question types, automatic settings
-- ---------------------------------------------------------------------------------------------------------

CREATE TABLE CodeEducation (
    SCHO_GRD        TEXT NOT NULL DEFAULT '' COLLATE NOCASE PRIMARY KEY,
    SCHO_GRD_DESC   TEXT NOT NULL DEFAULT ''
);

-- Several rows per level and subject are tolerated (readers take Max(SUBJ_DESC) or the first row).
CREATE TABLE CodeSubject (
    SCHO_GRD        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    SUBJ_CODE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    SUBJ_DESC       TEXT NOT NULL DEFAULT '',
    BOOK_NUM        INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX CodeSubject_Subject ON CodeSubject (SCHO_GRD, SUBJ_CODE);

-- One row per book and source.
CREATE TABLE CodeBookNum (
    SCHO_GRD        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    SUBJ_CODE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CLASS_TERM      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CLASS_TERM_DESC TEXT NOT NULL DEFAULT '',
    CLAS_GRD        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    PRIMARY KEY (SCHO_GRD, SUBJ_CODE, CLASS_TERM)
);

CREATE TABLE CodeChapter (
    SCHO_GRD        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    SUBJ_CODE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CLASS_TERM      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    LESN_NUM        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    LESN_NAME       TEXT NOT NULL DEFAULT '',
    LESN_DESC       TEXT NOT NULL DEFAULT '',
    SEQ_NUM         TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (SCHO_GRD, SUBJ_CODE, CLASS_TERM, LESN_NUM)
);

-- Three-level lesson names; the level column is SCHO_CODE in this table only.
CREATE TABLE CodeQuesRange (
    SCHO_CODE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    SUBJ_CODE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CLASS_TERM      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    LESN_NUM_0      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    LESN_NUM_1      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    LESN_NUM_2      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    LESN_NAME_0     TEXT NOT NULL DEFAULT '',
    LESN_NAME_1     TEXT NOT NULL DEFAULT '',
    LESN_NAME_2     TEXT NOT NULL DEFAULT ''
);
CREATE INDEX CodeQuesRange_Book ON CodeQuesRange (SCHO_CODE, SUBJ_CODE, CLASS_TERM);

-- One row per lesson of an exam range.
CREATE TABLE CodeExamRange (
    SCHO_GRD        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    SUBJ_CODE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CLASS_TERM      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    RANGE_CODE      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    RANGE_ST        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    PRIMARY KEY (SCHO_GRD, SUBJ_CODE, CLASS_TERM, RANGE_CODE, RANGE_ST)
);

CREATE TABLE CodeQuesTopic (
    SCHO_GRD        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    SUBJ_CODE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    QUES_TOPIC      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    QUES_TOPIC_NAME TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (SCHO_GRD, SUBJ_CODE, QUES_TOPIC)
);

CREATE TABLE CodeQuesType (
    SCHO_GRD            TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    SUBJ_CODE           TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    QUES_TYPE           TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    QUES_TYPE_SEQ       INTEGER NOT NULL DEFAULT 0,
    QUES_TYPE_DESC      TEXT NOT NULL DEFAULT '',
    MAIN_QUES_TYPE      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    MAIN_QUES_TYPE_DESC TEXT NOT NULL DEFAULT '',
    WEB_MARK            TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    section_space       REAL NOT NULL DEFAULT 0,
    ans_cols            INTEGER NOT NULL DEFAULT 0,
    ans_lines           INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (SCHO_GRD, SUBJ_CODE, QUES_TYPE)
);
-- The mobile-marking condition looks types up by subject and type at any level.
CREATE INDEX CodeQuesType_SubjectType ON CodeQuesType (SUBJ_CODE, QUES_TYPE);

CREATE TABLE CodeExamAutoSet (
    SCHO_GRD        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    SUBJ_CODE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    QUES_TYPE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    QUES_PERC       INTEGER NOT NULL DEFAULT 0,
    DATA_SEQ        INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (SCHO_GRD, SUBJ_CODE, QUES_TYPE)
);

-- ---------------------------------------------------------------------------------------------------------
-- Questions
-- ---------------------------------------------------------------------------------------------------------

CREATE TABLE QuesMaster (
    QUES_NO         TEXT NOT NULL DEFAULT '' COLLATE NOCASE PRIMARY KEY,
    SCHO_GRD        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    SUBJ_CODE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CLASS_TERM      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    LESN_NUM        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    QUES_TYPE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    DIFC_CODE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ANS_NUM         INTEGER NOT NULL DEFAULT 0,
    QUES_TOPIC      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    QUES_DATE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    QUES_CATE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    REMK            TEXT NOT NULL DEFAULT '',
    CLAS_GRD        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CD_NUM          TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);
-- Draws and counts: level, subject, type, difficulty; with the lesson, date, answers and number the
-- availability of the types is counted, and a type's questions drawn, from the index alone.
CREATE INDEX QuesMaster_Draw ON QuesMaster (SCHO_GRD, SUBJ_CODE, QUES_TYPE, DIFC_CODE, CLASS_TERM, LESN_NUM, QUES_DATE,
    ANS_NUM, QUES_NO);
-- The range condition: the lesson key CLASS_TERM || LESN_NUM, and the book / lesson columns.
CREATE INDEX QuesMaster_LessonKey ON QuesMaster (CLASS_TERM || LESN_NUM);
CREATE INDEX QuesMaster_Lesson ON QuesMaster (SCHO_GRD, SUBJ_CODE, CLASS_TERM, LESN_NUM);
CREATE INDEX QuesMaster_Topic ON QuesMaster (SCHO_GRD, SUBJ_CODE, QUES_TOPIC);

-- The plain text of a question, in parts "0001", "0002", ...
CREATE TABLE QuesDetail (
    QUES_NO         TEXT NOT NULL DEFAULT '' COLLATE NOCASE REFERENCES QuesMaster (QUES_NO),
    DATA_SEQ        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    QUES_DETL       TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (QUES_NO, DATA_SEQ)
);

-- At most one answer per question (the paper builder reads it through a scalar subquery).
CREATE TABLE QuesAnswer (
    QUES_NO         TEXT NOT NULL DEFAULT '' COLLATE NOCASE PRIMARY KEY
                    REFERENCES QuesMaster (QUES_NO),
    QUES_ANSW       TEXT NOT NULL DEFAULT ''
);

-- Further lessons of a question; any number of rows per question.
CREATE TABLE quesrange (
    QUES_NO         TEXT NOT NULL DEFAULT '' COLLATE NOCASE REFERENCES QuesMaster (QUES_NO),
    SUBJ_CODE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CLASS_TERM      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    LESN_NUM        TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);
CREATE INDEX quesrange_Question ON quesrange (QUES_NO);
CREATE INDEX quesrange_LessonKey ON quesrange (CLASS_TERM || LESN_NUM);
CREATE INDEX quesrange_Book ON quesrange (CLASS_TERM);

-- Strengthening-practice sets.
CREATE TABLE intensify (
    inten_no        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ques_seq        TEXT NOT NULL DEFAULT '',
    ques_no         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ques_detl       TEXT NOT NULL DEFAULT '',
    subj_code       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    class_term      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    lesn_num        TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);
CREATE INDEX intensify_Set ON intensify (inten_no);

-- Deployment settings; the program reads the first row only.
CREATE TABLE SelectTxt (
    ver_easy        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    scho_grd        TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- ---------------------------------------------------------------------------------------------------------
-- Saved papers
-- ---------------------------------------------------------------------------------------------------------

-- One row per saved paper variant; pper_no is the school level, the subject code and a six-digit serial.
CREATE TABLE PaperMaster (
    pper_no         TEXT NOT NULL DEFAULT '' COLLATE NOCASE PRIMARY KEY,
    pper_name       TEXT NOT NULL DEFAULT '',
    pper_date       TEXT NOT NULL DEFAULT '',
    subj_code       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    scho_grd        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CLASS_TERM_ST   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CLASS_TERM_END  TEXT NOT NULL DEFAULT '',
    ENTRY_DATE      TEXT NOT NULL DEFAULT '',
    ENTRY_TIME      TEXT NOT NULL DEFAULT ''
);
CREATE INDEX PaperMaster_Subject ON PaperMaster (scho_grd, subj_code);

-- ---------------------------------------------------------------------------------------------------------
-- Saved compositions: one RecMaster row per saved work, the detail rows carry its UNIQ_KEY; deleting the
-- master row deletes its detail rows with it.
-- ---------------------------------------------------------------------------------------------------------

CREATE TABLE RecMaster (
    UNIQ_KEY        TEXT NOT NULL DEFAULT '' COLLATE NOCASE PRIMARY KEY,
    SCHO_GRD        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    SAVE_DATE       TEXT NOT NULL DEFAULT '',
    SAVE_TIME       TEXT NOT NULL DEFAULT '',
    QUES_MTHD       TEXT NOT NULL DEFAULT '',
    LAST_STEP       TEXT NOT NULL DEFAULT '',
    SEL_QUES_CNT    INTEGER NOT NULL DEFAULT 0,
    SUBJ_CODE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CLASS_TERM      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CLASS_TERM_DESC TEXT NOT NULL DEFAULT ''
);

-- The ticked lessons (or topics); a key may be ticked under more than one node, so rows are not unique.
CREATE TABLE RecRangeLesson (
    uniq_key        TEXT NOT NULL DEFAULT '' COLLATE NOCASE REFERENCES RecMaster (UNIQ_KEY) ON DELETE CASCADE,
    LESN_NUM        TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);
CREATE INDEX RecRangeLesson_Key ON RecRangeLesson (uniq_key);

CREATE TABLE RecVariable (
    UNIQ_KEY        TEXT NOT NULL DEFAULT '' COLLATE NOCASE REFERENCES RecMaster (UNIQ_KEY) ON DELETE CASCADE,
    var_name        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    var_data        TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (UNIQ_KEY, var_name)
);

-- The rows of the type grid; row holds the grid row number as text.
CREATE TABLE RecQues031Grid (
    UNIQ_KEY        TEXT NOT NULL DEFAULT '' COLLATE NOCASE REFERENCES RecMaster (UNIQ_KEY) ON DELETE CASCADE,
    row             TEXT NOT NULL DEFAULT '',
    col_00 TEXT NOT NULL DEFAULT '', col_01 TEXT NOT NULL DEFAULT '', col_02 TEXT NOT NULL DEFAULT '',
    col_03 TEXT NOT NULL DEFAULT '', col_04 TEXT NOT NULL DEFAULT '', col_05 TEXT NOT NULL DEFAULT '',
    col_06 TEXT NOT NULL DEFAULT '', col_07 TEXT NOT NULL DEFAULT '', col_08 TEXT NOT NULL DEFAULT '',
    col_09 TEXT NOT NULL DEFAULT '', col_10 TEXT NOT NULL DEFAULT '', col_11 TEXT NOT NULL DEFAULT '',
    col_12 TEXT NOT NULL DEFAULT '', col_13 TEXT NOT NULL DEFAULT '', col_14 TEXT NOT NULL DEFAULT '',
    col_15 TEXT NOT NULL DEFAULT '', col_16 TEXT NOT NULL DEFAULT '', col_17 TEXT NOT NULL DEFAULT '',
    col_18 TEXT NOT NULL DEFAULT '', col_19 TEXT NOT NULL DEFAULT '', col_20 TEXT NOT NULL DEFAULT '',
    col_21 TEXT NOT NULL DEFAULT '', col_22 TEXT NOT NULL DEFAULT '', col_23 TEXT NOT NULL DEFAULT '',
    col_24 TEXT NOT NULL DEFAULT '', col_25 TEXT NOT NULL DEFAULT '', col_26 TEXT NOT NULL DEFAULT '',
    col_27 TEXT NOT NULL DEFAULT '', col_28 TEXT NOT NULL DEFAULT '', col_29 TEXT NOT NULL DEFAULT '',
    col_30 TEXT NOT NULL DEFAULT '', col_31 TEXT NOT NULL DEFAULT '', col_32 TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (UNIQ_KEY, row)
);

-- The selection lists, one row per line; type_seq is the list digit and a three-digit type-group counter.
CREATE TABLE RecPaperTemp4 (
    UNIQ_KEY        TEXT NOT NULL DEFAULT '' COLLATE NOCASE REFERENCES RecMaster (UNIQ_KEY) ON DELETE CASCADE,
    type_seq        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    QUES_NO         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    DIFC_CODE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    QUES_TYPE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    QUES_CATE       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ANS_NUM         TEXT NOT NULL DEFAULT ''
);
CREATE INDEX RecPaperTemp4_Key ON RecPaperTemp4 (UNIQ_KEY, type_seq);

-- The weight grids of the percentage dialog: DataType "1" chapters, "2" difficulties, "3" types.
CREATE TABLE RecQues02bGrid (
    UNIQ_KEY        TEXT NOT NULL DEFAULT '' COLLATE NOCASE REFERENCES RecMaster (UNIQ_KEY) ON DELETE CASCADE,
    DataType        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Row             INTEGER NOT NULL DEFAULT 0,
    Col_00          TEXT NOT NULL DEFAULT '',
    Col_01          TEXT NOT NULL DEFAULT '',
    Col_02          TEXT NOT NULL DEFAULT '',
    Col_03          TEXT NOT NULL DEFAULT '',
    Col_04          TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (UNIQ_KEY, DataType, Row)
);

-- The paper type table (row "001", "002", ...) or the three filters of the hand-pick page.
CREATE TABLE RecQUES041AQuesType (
    UNIQ_KEY        TEXT NOT NULL DEFAULT '' COLLATE NOCASE REFERENCES RecMaster (UNIQ_KEY) ON DELETE CASCADE,
    row             TEXT NOT NULL DEFAULT '',
    col_00 TEXT NOT NULL DEFAULT '', col_01 TEXT NOT NULL DEFAULT '', col_02 TEXT NOT NULL DEFAULT '',
    col_03 TEXT NOT NULL DEFAULT '', col_04 TEXT NOT NULL DEFAULT '', col_05 TEXT NOT NULL DEFAULT '',
    col_06 TEXT NOT NULL DEFAULT '', col_07 TEXT NOT NULL DEFAULT '', col_08 TEXT NOT NULL DEFAULT '',
    col_09 TEXT NOT NULL DEFAULT '', col_10 TEXT NOT NULL DEFAULT '', col_11 TEXT NOT NULL DEFAULT '',
    col_12 TEXT NOT NULL DEFAULT '', col_13 TEXT NOT NULL DEFAULT '', col_14 TEXT NOT NULL DEFAULT '',
    col_15 TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (UNIQ_KEY, row)
);

-- Tables known by their key only: nothing writes them; deleting a saved work empties its rows.
CREATE TABLE RecPaperTemp1 (
    UNIQ_KEY        TEXT NOT NULL DEFAULT '' COLLATE NOCASE REFERENCES RecMaster (UNIQ_KEY) ON DELETE CASCADE
);
CREATE INDEX RecPaperTemp1_Key ON RecPaperTemp1 (UNIQ_KEY);
CREATE TABLE RecQUES050Score (
    UNIQ_KEY        TEXT NOT NULL DEFAULT '' COLLATE NOCASE REFERENCES RecMaster (UNIQ_KEY) ON DELETE CASCADE
);
CREATE INDEX RecQUES050Score_Key ON RecQUES050Score (UNIQ_KEY);
CREATE TABLE RecQUES050Ques (
    UNIQ_KEY        TEXT NOT NULL DEFAULT '' COLLATE NOCASE REFERENCES RecMaster (UNIQ_KEY) ON DELETE CASCADE
);
CREATE INDEX RecQUES050Ques_Key ON RecQUES050Ques (UNIQ_KEY);
CREATE TABLE RecRangeTopic (
    UNIQ_KEY        TEXT NOT NULL DEFAULT '' COLLATE NOCASE REFERENCES RecMaster (UNIQ_KEY) ON DELETE CASCADE
);
CREATE INDEX RecRangeTopic_Key ON RecRangeTopic (UNIQ_KEY);
CREATE TABLE RecRangeSubject (
    UNIQ_KEY        TEXT NOT NULL DEFAULT '' COLLATE NOCASE REFERENCES RecMaster (UNIQ_KEY) ON DELETE CASCADE
);
CREATE INDEX RecRangeSubject_Key ON RecRangeSubject (UNIQ_KEY);
CREATE TABLE RecRangeSource (
    UNIQ_KEY        TEXT NOT NULL DEFAULT '' COLLATE NOCASE REFERENCES RecMaster (UNIQ_KEY) ON DELETE CASCADE
);
CREATE INDEX RecRangeSource_Key ON RecRangeSource (UNIQ_KEY);

PRAGMA user_version = 2;
