<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en_US">
<context>
    <name>MainDialog</name>
    <message>
        <source>OMR(Optical Mark Reader) System</source>
        <translation>答題卡閱讀系統</translation>
    </message>
    <message>
        <source>New Test</source>
        <translation>新建測試</translation>
    </message>
    <message>
        <source>Redo Test</source>
        <translation>重新測試</translation>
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
        <translation>沒有數據！</translation>
    </message>
    <message>
        <source>Score table</source>
        <translation>成績表</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>DoTestDialog</name>
    <message>
        <source>Test Subject</source>
        <translation>測試科目</translation>
    </message>
    <message>
        <source>Test Date</source>
        <translation>測試日期</translation>
    </message>
    <message>
        <source>Test Name</source>
        <translation>測試名稱</translation>
    </message>
    <message>
        <source>Start Test</source>
        <translation>開始測試</translation>
    </message>
    <message>
        <source>Edit Subject</source>
        <translation>編輯科目</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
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
</context>
</TS>
