<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>BarChart</name>
    <message>
        <source>Error Answers Compare</source>
        <translation>答题对错对比</translation>
    </message>
    <message>
        <source>Answers Count</source>
        <translation>题数</translation>
    </message>
    <message>
        <source>Students Name</source>
        <translation>学生姓名</translation>
    </message>
    <message>
        <source>Bar Chart </source>
        <translation>柱状图 </translation>
    </message>
    <message>
        <source>Error Number</source>
        <translation>答错题数</translation>
    </message>
    <message>
        <source>Right Number</source>
        <translation>答对题数</translation>
    </message>
</context>
<context>
    <name>CaptureAnswerCardDialog</name>
    <message>
        <source>Capture answer cards</source>
        <translation>读取答题卡</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Student ID</source>
        <translation>学号</translation>
    </message>
    <message>
        <source>Student name</source>
        <translation>学生姓名</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>成绩</translation>
    </message>
    <message>
        <source>Mistakes</source>
        <translation>错题</translation>
    </message>
    <message>
        <source>question </source>
        <translation>题 </translation>
    </message>
    <message>
        <source>Platform color :</source>
        <translation>台面颜色：</translation>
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
        <translation>用实物展台读取答题卡。</translation>
    </message>
    <message>
        <source>Results are kept as Excel 97 workbooks.</source>
        <translation>成绩保存为 Excel 97 工作簿。</translation>
    </message>
</context>
<context>
    <name>DoTestDialog</name>
    <message>
        <source>Test Subject</source>
        <translation>测验科目</translation>
    </message>
    <message>
        <source>Test Date</source>
        <translation>测验日期</translation>
    </message>
    <message>
        <source>Test Name</source>
        <translation>测验名称</translation>
    </message>
    <message>
        <source>Start Test</source>
        <translation>开始阅卷</translation>
    </message>
    <message>
        <source>Edit Subject</source>
        <translation>编辑科目</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Load 
Students list</source>
        <translation>导入
学生名单</translation>
    </message>
    <message>
        <source>Load 
Answers</source>
        <translation>导入
答案</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Load students list</source>
        <translation>导入学生名单</translation>
    </message>
    <message>
        <source>EXCEL Files (*.xls)</source>
        <translation>Excel 文件 (*.xls)</translation>
    </message>
    <message>
        <source>You have to load a students list first!</source>
        <translation>请先导入学生名单！</translation>
    </message>
    <message>
        <source>Load answers list</source>
        <translation>导入答案</translation>
    </message>
    <message>
        <source>You have to load a answers list first!</source>
        <translation>请先导入答案！</translation>
    </message>
    <message>
        <source>Name can&apos;t be empty!</source>
        <translation>名称不能为空！</translation>
    </message>
</context>
<context>
    <name>EditSubjectDialog</name>
    <message>
        <source>Edit Subject</source>
        <translation>编辑科目</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Subject total count can&apos;t be more than 15 !</source>
        <translation>科目总数不能超过 15 个！</translation>
    </message>
    <message>
        <source>Add Subject</source>
        <translation>添加科目</translation>
    </message>
    <message>
        <source>Subject Name</source>
        <translation>科目名称</translation>
    </message>
</context>
<context>
    <name>ErrorAnalysisDialog</name>
    <message>
        <source>Results Analysis</source>
        <translation>成绩分析</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>OMR(Optical Mark Reader) System</source>
        <translation>答题卡阅卷系统</translation>
    </message>
    <message>
        <source>New Test</source>
        <translation>新建测验</translation>
    </message>
    <message>
        <source>Redo Test</source>
        <translation>重新阅卷</translation>
    </message>
    <message>
        <source>Print Answer Cards</source>
        <translation>打印答题卡</translation>
    </message>
    <message>
        <source>Results Analysis</source>
        <translation>成绩分析</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>语文</translation>
    </message>
    <message>
        <source>Mathematics</source>
        <translation>数学</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英语</translation>
    </message>
    <message>
        <source>Physics</source>
        <translation>物理</translation>
    </message>
    <message>
        <source>Chemistry</source>
        <translation>化学</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史</translation>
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
        <translation>没有数据！</translation>
    </message>
    <message>
        <source>Score table</source>
        <translation>成绩表</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Student ID</source>
        <translation>学号</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>成绩</translation>
    </message>
    <message>
        <source>Mistakes</source>
        <translation>错题</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>题</translation>
    </message>
    <message>
        <source>Test Name:</source>
        <translation>测验名称：</translation>
    </message>
    <message>
        <source>Students count:</source>
        <translation>学生人数：</translation>
    </message>
    <message>
        <source>Checked count:</source>
        <translation>已阅卷数：</translation>
    </message>
    <message>
        <source>The name can&apos;t be used as a folder name: &apos;</source>
        <translation>该名称不能用作文件夹名：“</translation>
    </message>
    <message>
        <source>&apos;! Please don&apos;t use \ / or .. in it.</source>
        <translation>”！请不要在名称中使用 \、/ 或 ..。</translation>
    </message>
    <message>
        <source>Can&apos;t find the file or folder &apos;</source>
        <translation>找不到文件或文件夹“</translation>
    </message>
    <message>
        <source>Can&apos;t create the folder &apos;</source>
        <translation>无法创建文件夹“</translation>
    </message>
    <message>
        <source>Can&apos;t copy the file &apos;</source>
        <translation>无法复制文件“</translation>
    </message>
    <message>
        <source>Can&apos;t remove the folder &apos;</source>
        <translation>无法删除文件夹“</translation>
    </message>
    <message>
        <source>This subject already exists!</source>
        <translation>该科目已存在！</translation>
    </message>
    <message>
        <source>The all tests and data in subject &apos;</source>
        <translation>科目“</translation>
    </message>
    <message>
        <source>&apos; will delete! Are you sure?</source>
        <translation>”中的所有测验和数据都将被删除！确定吗？</translation>
    </message>
    <message>
        <source>No test results</source>
        <translation>没有测验结果</translation>
    </message>
    <message>
        <source>This name already exists!</source>
        <translation>该名称已存在！</translation>
    </message>
    <message>
        <source>The results could not be saved to &apos;</source>
        <translation>无法将成绩保存到“</translation>
    </message>
    <message>
        <source>Quizmark</source>
        <translation>Quizmark</translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation>按钮</translation>
    </message>
    <message>
        <source>Rigth Answers :</source>
        <translation>正确答案：</translation>
    </message>
    <message>
        <source>Answers of this student :</source>
        <translation>该学生的答案：</translation>
    </message>
    <message>
        <source>No file manager opened the folder of the answer cards. The cards to print are in:</source>
        <translation>没有文件管理器打开答题卡所在的文件夹。要打印的答题卡在：</translation>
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
        <translation>找不到扫描设备！或扫描设备无效！</translation>
    </message>
    <message>
        <source>Can&apos;t find the main camera!</source>
        <translation>找不到主摄像头！</translation>
    </message>
    <message>
        <source>Initializing video,  please wait ...</source>
        <translation>正在初始化视频，请稍候……</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>the workbook has no worksheet</source>
        <translation>工作簿中没有工作表</translation>
    </message>
    <message>
        <source>Answer sheet error</source>
        <translation>答案表出错</translation>
    </message>
    <message>
        <source>Student sheet error</source>
        <translation>学生名单表出错</translation>
    </message>
    <message>
        <source>Load failed! Please confirm format of the answers sheet !</source>
        <translation>导入失败！请检查答案表的格式！</translation>
    </message>
    <message>
        <source>Load failed! Question number can&apos;t be less than 10!</source>
        <translation>导入失败！题目数不能少于 10 道！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Questions count must be less than </source>
        <translation>题目数必须少于 </translation>
    </message>
    <message>
        <source>Question ID must be greater than 0 and less than </source>
        <translation>题号必须大于 0 且小于 </translation>
    </message>
    <message>
        <source>There is a duplicate question ID(</source>
        <translation>题号重复(</translation>
    </message>
    <message>
        <source>There is a missing question ID(</source>
        <translation>缺少题号(</translation>
    </message>
    <message>
        <source>no question has an answer</source>
        <translation>没有任何题目有答案</translation>
    </message>
    <message>
        <source>Students sheet error</source>
        <translation>学生名单表出错</translation>
    </message>
    <message>
        <source>Load failed! Please confirm format of the students sheet!</source>
        <translation>导入失败！请检查学生名单表的格式！</translation>
    </message>
    <message>
        <source>Load failed! Students count must be greater than 0!</source>
        <translation>导入失败！学生人数必须大于 0！</translation>
    </message>
    <message>
        <source>Students count must be less than </source>
        <translation>学生人数必须少于 </translation>
    </message>
    <message>
        <source>Load failed! Student ID must be 3 digits!</source>
        <translation>导入失败！学号必须是 3 位数字！</translation>
    </message>
    <message>
        <source>There is a duplicate student ID(</source>
        <translation>学号重复(</translation>
    </message>
    <message>
        <source>Students total : </source>
        <translation>学生总数：</translation>
    </message>
    <message>
        <source>Checked count : </source>
        <translation>已阅卷数：</translation>
    </message>
    <message>
        <source>Student ID : </source>
        <translation>学号：</translation>
    </message>
    <message>
        <source>Student Name : </source>
        <translation>学生姓名：</translation>
    </message>
    <message>
        <source>Total Value : </source>
        <translation>总分：</translation>
    </message>
    <message>
        <source>Right Count : </source>
        <translation>答对题数：</translation>
    </message>
    <message>
        <source>Please put in the answer card!</source>
        <translation>请放入答题卡！</translation>
    </message>
    <message>
        <source>Checked count : 0</source>
        <translation>已阅卷数：0</translation>
    </message>
    <message>
        <source>Test Name : </source>
        <translation>测验名称：</translation>
    </message>
    <message>
        <source>Checked count is enough!</source>
        <translation>已全部阅完！</translation>
    </message>
    <message>
        <source> </source>
        <translation> </translation>
    </message>
    <message>
        <source>Check failed! Please put this answer card again!</source>
        <translation>阅卷失败！请重新放入这张答题卡！</translation>
    </message>
    <message>
        <source>Check OK! Please put in the next answer card!</source>
        <translation>阅卷成功！请放入下一张答题卡！</translation>
    </message>
    <message>
        <source>Check OK! But the answer card picture could not be saved!</source>
        <translation>阅卷成功！但答题卡图片无法保存！</translation>
    </message>
    <message>
        <source>Load failed! This workbook is not an answer key: its rows must hold a question number, the right answer (letters A to D) and a value.</source>
        <translation>导入失败！这个工作簿不是答案：每行必须有题号、正确答案（字母 A 到 D）和分值。</translation>
    </message>
    <message>
        <source>Load failed! This workbook is not a students list: its rows must hold a 3-digit student number and a name.</source>
        <translation>导入失败！这个工作簿不是学生名单：每行必须有 3 位数字的学号和姓名。</translation>
    </message>
    <message>
        <source>Load failed! The answer of question ID(</source>
        <translation>导入失败！题号（</translation>
    </message>
    <message>
        <source>) must be letters A to D: </source>
        <translation>）的答案必须是字母 A 到 D：</translation>
    </message>
    <message>
        <source>Check OK! But the results could not be saved!</source>
        <translation>阅卷成功！但成绩无法保存！</translation>
    </message>
    <message>
        <source>the file holds %1 MB, more than any class list (at most %2 MB)</source>
        <translation>文件有 %1 MB，超过任何班级名单（最多 %2 MB）</translation>
    </message>
    <message>
        <source>the first worksheet has no rows below its heading</source>
        <translation>第一个工作表的标题下没有任何行</translation>
    </message>
    <message>
        <source>no card found</source>
        <translation>没有找到答题卡</translation>
    </message>
    <message>
        <source>card too small, bring it nearer</source>
        <translation>答题卡太小，请放近一些</translation>
    </message>
    <message>
        <source>card cut off, its edge marks are not all seen</source>
        <translation>答题卡不完整，边缘的定位标记没有全部拍到</translation>
    </message>
    <message>
        <source>card blurred, hold it still until the picture is sharp</source>
        <translation>答题卡模糊，请拿稳，等画面清晰</translation>
    </message>
    <message>
        <source>student number marked twice</source>
        <translation>学号填涂了两次</translation>
    </message>
    <message>
        <source>student number missing</source>
        <translation>学号没有填涂</translation>
    </message>
    <message>
        <source>marks unclear, blurred or too faint</source>
        <translation>填涂不清楚，图片模糊或填涂太浅</translation>
    </message>
    <message>
        <source>the picture could not be read</source>
        <translation>无法读取图片</translation>
    </message>
    <message>
        <source>Load failed! The value of question ID(</source>
        <translation>导入失败！题号（</translation>
    </message>
    <message>
        <source>) must be a whole number: </source>
        <translation>）的分值必须是整数：</translation>
    </message>
</context>
</TS>
