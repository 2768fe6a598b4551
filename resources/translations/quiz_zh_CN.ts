<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>MainDialog</name>
    <message>
        <source>OMR(Optical Mark Reader) System</source>
        <translation>答题卡阅读系统</translation>
    </message>
    <message>
        <source>New Test</source>
        <translation>新建测试</translation>
    </message>
    <message>
        <source>Redo Test</source>
        <translation>重新测试</translation>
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
</context>
<context>
    <name>DoTestDialog</name>
    <message>
        <source>Test Subject</source>
        <translation>测试科目</translation>
    </message>
    <message>
        <source>Test Date</source>
        <translation>测试日期</translation>
    </message>
    <message>
        <source>Test Name</source>
        <translation>测试名称</translation>
    </message>
    <message>
        <source>Start Test</source>
        <translation>开始测试</translation>
    </message>
    <message>
        <source>Edit Subject</source>
        <translation>编辑科目</translation>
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
        <translation>读取答题卡</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
</context>
</TS>
