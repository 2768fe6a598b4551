<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en_US">
<context>
    <name>BarChart</name>
    <message>
        <source>Error Answers Compare</source>
        <translation>答題對錯對比</translation>
    </message>
    <message>
        <source>Answers Count</source>
        <translation>題數</translation>
    </message>
    <message>
        <source>Students Name</source>
        <translation>學生姓名</translation>
    </message>
    <message>
        <source>Bar Chart </source>
        <translation>長條圖 </translation>
    </message>
    <message>
        <source>Error Number</source>
        <translation>答錯題數</translation>
    </message>
    <message>
        <source>Right Number</source>
        <translation>答對題數</translation>
    </message>
</context>
<context>
    <name>CaptureAnswerCardDialog</name>
    <message>
        <source>Capture answer cards</source>
        <translation>讀取答題卡</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Student ID</source>
        <translation>學號</translation>
    </message>
    <message>
        <source>Student name</source>
        <translation>學生姓名</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>成績</translation>
    </message>
    <message>
        <source>Mistakes</source>
        <translation>錯題</translation>
    </message>
    <message>
        <source>question </source>
        <translation>題 </translation>
    </message>
    <message>
        <source>Platform color :</source>
        <translation>檯面顏色：</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
</context>
<context>
    <name>DialogAbout</name>
    <message>
        <source>V4.0</source>
        <translation>V4.0</translation>
    </message>
    <message>
        <source>Answer cards read by the document camera.</source>
        <translation>用實物投影機讀取答題卡。</translation>
    </message>
    <message>
        <source>Results are kept as Excel 97 workbooks.</source>
        <translation>成績儲存為 Excel 97 活頁簿。</translation>
    </message>
</context>
<context>
    <name>DoTestDialog</name>
    <message>
        <source>Test Subject</source>
        <translation>測驗科目</translation>
    </message>
    <message>
        <source>Test Date</source>
        <translation>測驗日期</translation>
    </message>
    <message>
        <source>Test Name</source>
        <translation>測驗名稱</translation>
    </message>
    <message>
        <source>Start Test</source>
        <translation>開始閱卷</translation>
    </message>
    <message>
        <source>Edit Subject</source>
        <translation>編輯科目</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Load 
Students list</source>
        <translation>匯入
學生名單</translation>
    </message>
    <message>
        <source>Load 
Answers</source>
        <translation>匯入
答案</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Load students list</source>
        <translation>匯入學生名單</translation>
    </message>
    <message>
        <source>EXCEL Files (*.xls)</source>
        <translation>Excel 檔案 (*.xls)</translation>
    </message>
    <message>
        <source>You have to load a students list first!</source>
        <translation>請先匯入學生名單！</translation>
    </message>
    <message>
        <source>Load answers list</source>
        <translation>匯入答案</translation>
    </message>
    <message>
        <source>You have to load a answers list first!</source>
        <translation>請先匯入答案！</translation>
    </message>
    <message>
        <source>Name can&apos;t be empty!</source>
        <translation>名稱不能為空！</translation>
    </message>
</context>
<context>
    <name>EditSubjectDialog</name>
    <message>
        <source>Edit Subject</source>
        <translation>編輯科目</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Subject total count can&apos;t be more than 15 !</source>
        <translation>科目總數不能超過 15 個！</translation>
    </message>
    <message>
        <source>Add Subject</source>
        <translation>新增科目</translation>
    </message>
    <message>
        <source>Subject Name</source>
        <translation>科目名稱</translation>
    </message>
</context>
<context>
    <name>ErrorAnalysisDialog</name>
    <message>
        <source>Results Analysis</source>
        <translation>成績分析</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>OMR(Optical Mark Reader) System</source>
        <translation>答題卡閱卷系統</translation>
    </message>
    <message>
        <source>New Test</source>
        <translation>新增測驗</translation>
    </message>
    <message>
        <source>Redo Test</source>
        <translation>重新閱卷</translation>
    </message>
    <message>
        <source>Print Answer Cards</source>
        <translation>列印答題卡</translation>
    </message>
    <message>
        <source>Results Analysis</source>
        <translation>成績分析</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>語文</translation>
    </message>
    <message>
        <source>Mathematics</source>
        <translation>數學</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>Physics</source>
        <translation>物理</translation>
    </message>
    <message>
        <source>Chemistry</source>
        <translation>化學</translation>
    </message>
    <message>
        <source>History</source>
        <translation>歷史</translation>
    </message>
    <message>
        <source>Geography</source>
        <translation>地理</translation>
    </message>
    <message>
        <source>Biology</source>
        <translation>生物</translation>
    </message>
    <message>
        <source>Politics</source>
        <translation>政治</translation>
    </message>
    <message>
        <source>No data!</source>
        <translation>沒有資料！</translation>
    </message>
    <message>
        <source>Score table</source>
        <translation>成績表</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Student ID</source>
        <translation>學號</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>成績</translation>
    </message>
    <message>
        <source>Mistakes</source>
        <translation>錯題</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>題</translation>
    </message>
    <message>
        <source>Test Name:</source>
        <translation>測驗名稱：</translation>
    </message>
    <message>
        <source>Students count:</source>
        <translation>學生人數：</translation>
    </message>
    <message>
        <source>Checked count:</source>
        <translation>已閱卷數：</translation>
    </message>
    <message>
        <source>The name can&apos;t be used as a folder name: &apos;</source>
        <translation>該名稱不能用作資料夾名：「</translation>
    </message>
    <message>
        <source>&apos;! Please don&apos;t use \ / or .. in it.</source>
        <translation>」！請不要在名稱中使用 \、/ 或 ..。</translation>
    </message>
    <message>
        <source>Can&apos;t find the file or folder &apos;</source>
        <translation>找不到檔案或資料夾「</translation>
    </message>
    <message>
        <source>Can&apos;t create the folder &apos;</source>
        <translation>無法建立資料夾「</translation>
    </message>
    <message>
        <source>Can&apos;t copy the file &apos;</source>
        <translation>無法複製檔案「</translation>
    </message>
    <message>
        <source>Can&apos;t remove the folder &apos;</source>
        <translation>無法刪除資料夾「</translation>
    </message>
    <message>
        <source>This subject already exists!</source>
        <translation>該科目已存在！</translation>
    </message>
    <message>
        <source>The all tests and data in subject &apos;</source>
        <translation>科目「</translation>
    </message>
    <message>
        <source>&apos; will delete! Are you sure?</source>
        <translation>」中的所有測驗和資料都將被刪除！確定嗎？</translation>
    </message>
    <message>
        <source>No test results</source>
        <translation>沒有測驗結果</translation>
    </message>
    <message>
        <source>This name already exists!</source>
        <translation>該名稱已存在！</translation>
    </message>
    <message>
        <source>The results could not be saved to &apos;</source>
        <translation>無法將成績儲存到「</translation>
    </message>
    <message>
        <source>Quizmark</source>
        <translation>Quizmark</translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation>按鈕</translation>
    </message>
    <message>
        <source>Rigth Answers :</source>
        <translation>正確答案：</translation>
    </message>
    <message>
        <source>Answers of this student :</source>
        <translation>該學生的答案：</translation>
    </message>
    <message>
        <source>No file manager opened the folder of the answer cards. The cards to print are in:</source>
        <translation>沒有檔案管理員開啟答題卡所在的資料夾。要列印的答題卡在：</translation>
    </message>
</context>
<context>
    <name>MyGraphicsScene</name>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>No scanner device! Or scanner device invalid!</source>
        <translation>找不到掃描裝置！或掃描裝置無效！</translation>
    </message>
    <message>
        <source>Can&apos;t find the main camera!</source>
        <translation>找不到主攝影機！</translation>
    </message>
    <message>
        <source>Initializing video,  please wait ...</source>
        <translation>正在初始化視訊，請稍候……</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>the workbook has no worksheet</source>
        <translation>活頁簿中沒有工作表</translation>
    </message>
    <message>
        <source>Answer sheet error</source>
        <translation>答案表出錯</translation>
    </message>
    <message>
        <source>Student sheet error</source>
        <translation>學生名單表出錯</translation>
    </message>
    <message>
        <source>Load failed! Please confirm format of the answers sheet !</source>
        <translation>匯入失敗！請檢查答案表的格式！</translation>
    </message>
    <message>
        <source>Load failed! Question number can&apos;t be less than 10!</source>
        <translation>匯入失敗！題目數不能少於 10 道！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Questions count must be less than </source>
        <translation>題目數必須少於 </translation>
    </message>
    <message>
        <source>Question ID must be greater than 0 and less than </source>
        <translation>題號必須大於 0 且小於 </translation>
    </message>
    <message>
        <source>There is a duplicate question ID(</source>
        <translation>題號重複(</translation>
    </message>
    <message>
        <source>There is a missing question ID(</source>
        <translation>缺少題號(</translation>
    </message>
    <message>
        <source>no question has an answer</source>
        <translation>沒有任何題目有答案</translation>
    </message>
    <message>
        <source>Students sheet error</source>
        <translation>學生名單表出錯</translation>
    </message>
    <message>
        <source>Load failed! Please confirm format of the students sheet!</source>
        <translation>匯入失敗！請檢查學生名單表的格式！</translation>
    </message>
    <message>
        <source>Load failed! Students count must be greater than 0!</source>
        <translation>匯入失敗！學生人數必須大於 0！</translation>
    </message>
    <message>
        <source>Students count must be less than </source>
        <translation>學生人數必須少於 </translation>
    </message>
    <message>
        <source>Load failed! Student ID must be 3 digits!</source>
        <translation>匯入失敗！學號必須是 3 位數字！</translation>
    </message>
    <message>
        <source>There is a duplicate student ID(</source>
        <translation>學號重複(</translation>
    </message>
    <message>
        <source>Students total : </source>
        <translation>學生總數：</translation>
    </message>
    <message>
        <source>Checked count : </source>
        <translation>已閱卷數：</translation>
    </message>
    <message>
        <source>Student ID : </source>
        <translation>學號：</translation>
    </message>
    <message>
        <source>Student Name : </source>
        <translation>學生姓名：</translation>
    </message>
    <message>
        <source>Total Value : </source>
        <translation>總分：</translation>
    </message>
    <message>
        <source>Right Count : </source>
        <translation>答對題數：</translation>
    </message>
    <message>
        <source>Please put in the answer card!</source>
        <translation>請放入答題卡！</translation>
    </message>
    <message>
        <source>Checked count : 0</source>
        <translation>已閱卷數：0</translation>
    </message>
    <message>
        <source>Test Name : </source>
        <translation>測驗名稱：</translation>
    </message>
    <message>
        <source>Checked count is enough!</source>
        <translation>已全部閱完！</translation>
    </message>
    <message>
        <source> </source>
        <translation> </translation>
    </message>
    <message>
        <source>Check failed! Please put this answer card again!</source>
        <translation>閱卷失敗！請重新放入這張答題卡！</translation>
    </message>
    <message>
        <source>Check OK! Please put in the next answer card!</source>
        <translation>閱卷成功！請放入下一張答題卡！</translation>
    </message>
    <message>
        <source>Check OK! But the answer card picture could not be saved!</source>
        <translation>閱卷成功！但答題卡圖片無法儲存！</translation>
    </message>
    <message>
        <source>Load failed! This workbook is not an answer key: its rows must hold a question number, the right answer (letters A to D) and a value.</source>
        <translation>匯入失敗！這個活頁簿不是答案：每列必須有題號、正確答案（字母 A 到 D）和分值。</translation>
    </message>
    <message>
        <source>Load failed! This workbook is not a students list: its rows must hold a 3-digit student number and a name.</source>
        <translation>匯入失敗！這個活頁簿不是學生名單：每列必須有 3 位數字的學號和姓名。</translation>
    </message>
    <message>
        <source>Load failed! The answer of question ID(</source>
        <translation>匯入失敗！題號（</translation>
    </message>
    <message>
        <source>) must be letters A to D: </source>
        <translation>）的答案必須是字母 A 到 D：</translation>
    </message>
    <message>
        <source>Check OK! But the results could not be saved!</source>
        <translation>閱卷成功！但成績無法儲存！</translation>
    </message>
    <message>
        <source>the file holds %1 MB, more than any class list (at most %2 MB)</source>
        <translation>檔案有 %1 MB，超過任何班級名單（最多 %2 MB）</translation>
    </message>
    <message>
        <source>the first worksheet has no rows below its heading</source>
        <translation>第一個工作表的標題下沒有任何列</translation>
    </message>
    <message>
        <source>no card found</source>
        <translation>沒有找到答題卡</translation>
    </message>
    <message>
        <source>card too small, bring it nearer</source>
        <translation>答題卡太小，請放近一些</translation>
    </message>
    <message>
        <source>card cut off, its edge marks are not all seen</source>
        <translation>答題卡不完整，邊緣的定位標記沒有全部拍到</translation>
    </message>
    <message>
        <source>card blurred, hold it still until the picture is sharp</source>
        <translation>答題卡模糊，請拿穩，等畫面清晰</translation>
    </message>
    <message>
        <source>student number marked twice</source>
        <translation>學號填塗了兩次</translation>
    </message>
    <message>
        <source>student number missing</source>
        <translation>學號沒有填塗</translation>
    </message>
    <message>
        <source>marks unclear, blurred or too faint</source>
        <translation>填塗不清楚，圖片模糊或填塗太淺</translation>
    </message>
    <message>
        <source>the picture could not be read</source>
        <translation>無法讀取圖片</translation>
    </message>
    <message>
        <source>Load failed! The value of question ID(</source>
        <translation>匯入失敗！題號（</translation>
    </message>
    <message>
        <source>) must be a whole number: </source>
        <translation>）的分值必須是整數：</translation>
    </message>
</context>
</TS>
