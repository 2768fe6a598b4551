<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>MainWindow</name>
    <message>
        <source>KELVARO Visualizer</source>
        <translation>KELVARO 视频展台</translation>
    </message>
    <message>
        <source>Can't find the camera! Or camera invalid!</source>
        <translation>找不到摄像头！或摄像头无效！</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Item</source>
        <translation>对象(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>重命名(&amp;R)</translation>
    </message>
    <message>
        <source>OCR as filename</source>
        <translation>以文字识别结果命名</translation>
    </message>
    <message>
        <source>BCR as filename</source>
        <translation>以条码识别结果命名</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>WhiteBoard Mode</source>
        <translation>白板模式</translation>
    </message>
    <message>
        <source>Picture Mode</source>
        <translation>图片模式</translation>
    </message>
    <message>
        <source>Video Mode</source>
        <translation>视频模式</translation>
    </message>
    <message>
        <source>2Camera</source>
        <translation>双摄像头</translation>
    </message>
    <message>
        <source>Two Sided</source>
        <translation>双面</translation>
    </message>
    <message>
        <source>Start Record</source>
        <translation>开始录像</translation>
    </message>
    <message>
        <source>Stop Record</source>
        <translation>停止录像</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>正在录像</translation>
    </message>
    <message>
        <source>Save to Picture</source>
        <translation>保存为图片</translation>
    </message>
    <message>
        <source>Bring to &amp;Front</source>
        <translation>置于顶层(&amp;F)</translation>
    </message>
    <message>
        <source>Send to &amp;Back</source>
        <translation>置于底层(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>关于(&amp;B)</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>展开</translation>
    </message>
    <message>
        <source>Contraction</source>
        <translation>收起</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Remove Frame</source>
        <translation>去除黑边</translation>
    </message>
    <message>
        <source>Remove BKG1</source>
        <translation>去除背景1</translation>
    </message>
    <message>
        <source>Remove BKG2</source>
        <translation>去除背景2</translation>
    </message>
    <message>
        <source>Remove BKG3</source>
        <translation>去除背景3</translation>
    </message>
    <message>
        <source>Auto Process</source>
        <translation>自动处理</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Format Convert</source>
        <translation>格式转换</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>打印预览</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>电子邮件</translation>
    </message>
    <message>
        <source>Fax to</source>
        <translation>传真到</translation>
    </message>
    <message>
        <source>Video Set</source>
        <translation>视频设置</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>裁剪</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>文字识别</translation>
    </message>
    <message>
        <source>To PDF</source>
        <translation>转为 PDF</translation>
    </message>
    <message>
        <source>Color Scan</source>
        <translation>彩色扫描</translation>
    </message>
    <message>
        <source>Negat Scan</source>
        <translation>负片扫描</translation>
    </message>
    <message>
        <source>Gray Scan</source>
        <translation>灰度扫描</translation>
    </message>
    <message>
        <source>B/W Scan</source>
        <translation>黑白扫描</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Mirror H</source>
        <translation>水平镜像</translation>
    </message>
    <message>
        <source>Mirror V</source>
        <translation>垂直镜像</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Deskew</source>
        <translation>纠偏</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>下划线</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Turn Right</source>
        <translation>右转</translation>
    </message>
    <message>
        <source>Turn Left</source>
        <translation>左转</translation>
    </message>
    <message>
        <source>Fit View</source>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>原始大小</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>锁定画面</translation>
    </message>
    <message>
        <source>Capture to Picture</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>High Speed</source>
        <translation>高速</translation>
    </message>
    <message>
        <source>High Definition</source>
        <translation>高清</translation>
    </message>
    <message>
        <source>Image List</source>
        <translation>图片列表</translation>
    </message>
    <message>
        <source>Capture a Picture</source>
        <translation>拍摄图片</translation>
    </message>
    <message>
        <source>Local Picture</source>
        <translation>本地图片</translation>
    </message>
    <message>
        <source>Slidora</source>
        <translation>Slidora 摄像头</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Pointer type</source>
        <translation>指针类型</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>toolbar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>文字颜色</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>填充颜色</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>线条颜色</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Line Size</source>
        <translation>线条粗细</translation>
    </message>
    <message>
        <source>Erase Size</source>
        <translation>橡皮擦大小</translation>
    </message>
    <message>
        <source>transparent</source>
        <translation>透明</translation>
    </message>
    <message>
        <source>black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>white</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>1 pound</source>
        <translation>1 磅</translation>
    </message>
    <message>
        <source>3 pound</source>
        <translation>3 磅</translation>
    </message>
    <message>
        <source>5 pound</source>
        <translation>5 磅</translation>
    </message>
    <message>
        <source>10 pound</source>
        <translation>10 磅</translation>
    </message>
    <message>
        <source>20 pound</source>
        <translation>20 磅</translation>
    </message>
    <message>
        <source>30 pound</source>
        <translation>30 磅</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>Rect</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>画笔</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>扫描</translation>
    </message>
    <message>
        <source>Manage</source>
        <translation>管理</translation>
    </message>
    <message>
        <source> Edit </source>
        <translation> 编辑 </translation>
    </message>
    <message>
        <source>Projection</source>
        <translation>投影</translation>
    </message>
    <message>
        <source>Switch Camera</source>
        <translation>切换摄像头</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>锐度</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>曝光</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>对焦</translation>
    </message>
    <message>
        <source>I Know</source>
        <translation>我知道了</translation>
    </message>
</context>
<context>
    <name>DiagramScene</name>
    <message>
        <source>Can't find the camera! Or camera invalid!</source>
        <translation>找不到摄像头！或摄像头无效！</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>HelpTipDlg</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>I Know</source>
        <translation>我知道了</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>SystemSetting</name>
    <message>
        <source>Save picture Format</source>
        <translation>图片保存格式</translation>
    </message>
    <message>
        <source>Save video Format</source>
        <translation>视频保存格式</translation>
    </message>
    <message>
        <source>Save Position</source>
        <translation>保存位置</translation>
    </message>
    <message>
        <source>UI Language</source>
        <translation>界面语言</translation>
    </message>
    <message>
        <source>Snaping sound</source>
        <translation>拍照声音</translation>
    </message>
    <message>
        <source>Redefine</source>
        <translation>重新定义</translation>
    </message>
    <message>
        <source>area</source>
        <translation>区域</translation>
    </message>
</context>
<context>
    <name>OptionDlg</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>DialogAbout</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Copyright (C) KELVARO. All rights reserved.</source>
        <translation>版权所有 (C) KELVARO。保留所有权利。</translation>
    </message>
</context>
<context>
    <name>rbrowse</name>
    <message>
        <source>&amp;download</source>
        <translation>下载(&amp;D)</translation>
    </message>
    <message>
        <source>Download directorys or files</source>
        <translation>下载文件夹或文件</translation>
    </message>
    <message>
        <source>&amp;open</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>Open directorys or files</source>
        <translation>打开文件夹或文件</translation>
    </message>
</context>
</TS>
