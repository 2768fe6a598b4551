<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>DiagramScene</name>
    <message>
        <source>Can&apos;t find the camera! Or camera invalid!</source>
        <translation>找不到摄像头！或摄像头无效！</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>toolbar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Can&apos;t find the main camera!</source>
        <translation>找不到主摄像头！</translation>
    </message>
    <message>
        <source>Can&apos;t find the second camera!</source>
        <translation>找不到第二个摄像头！</translation>
    </message>
    <message>
        <source>Initializing video,  please wait ...</source>
        <translation>正在初始化视频，请稍候……</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Camera error!</source>
        <translation>摄像头出错！</translation>
    </message>
    <message>
        <source>Can&apos;t edit !</source>
        <translation>无法编辑！</translation>
    </message>
    <message>
        <source>Can&apos;t display !</source>
        <translation>无法显示！</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>文件不存在。</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>文件是空的。</translation>
    </message>
    <message>
        <source>It is not a picture this program can read (%1).</source>
        <translation>这不是本程序能读取的图片（%1）。</translation>
    </message>
    <message>
        <source>Can&apos;t open the picture &apos;%1&apos;.
%2</source>
        <translation>无法打开图片“%1”。
%2</translation>
    </message>
</context>
<context>
    <name>DiagramScene2</name>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Can&apos;t find the main camera!</source>
        <translation>找不到主摄像头！</translation>
    </message>
    <message>
        <source>Initializing video,  please wait ...</source>
        <translation>正在初始化视频，请稍候……</translation>
    </message>
    <message>
        <source>Can&apos;t find the second camera!</source>
        <translation>找不到第二个摄像头！</translation>
    </message>
    <message>
        <source>Can&apos;t edit !</source>
        <translation>无法编辑！</translation>
    </message>
    <message>
        <source>Can&apos;t display !</source>
        <translation>无法显示！</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>KELVARO Visualizer</source>
        <translation>KELVARO 视频展台</translation>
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
        <source>Capture to Picture</source>
        <translation>拍照</translation>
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
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Can&apos;t save the file &apos;%1&apos;.</source>
        <translation>无法保存文件“%1”。</translation>
    </message>
    <message>
        <source>Select a picture</source>
        <translation>选择图片</translation>
    </message>
    <message>
        <source>image files(*.jpg *.bmp *.png *.tif)</source>
        <translation>图片文件(*.jpg *.bmp *.png *.tif)</translation>
    </message>
    <message>
        <source>Image was modified! Save the image? </source>
        <translation>图片已修改！要保存吗？</translation>
    </message>
    <message>
        <source>Convert to other format</source>
        <translation>转换为其他格式</translation>
    </message>
    <message>
        <source>Convert to PDF</source>
        <translation>转为 PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF 文件 (*.pdf)</translation>
    </message>
    <message>
        <source>These pictures could not be added to the PDF file:</source>
        <translation>以下图片无法加入 PDF 文件：</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>打印预览</translation>
    </message>
    <message>
        <source>The fax address is not a web address: </source>
        <translation>传真地址不是网址：</translation>
    </message>
    <message>
        <source>Can&apos;t find microphone device,the audio will be ignored!</source>
        <translation>找不到麦克风，将不录制声音！</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录像</translation>
    </message>
    <message>
        <source>Saving video file... Please wait! don&apos;t do any thing!</source>
        <translation>正在保存视频文件……请稍候，不要进行其他操作！</translation>
    </message>
    <message>
        <source>The recording failed: no file was saved.</source>
        <translation>录像失败：没有保存文件。</translation>
    </message>
    <message>
        <source>The sound was kept at </source>
        <translation>声音已保存在 </translation>
    </message>
    <message>
        <source>The video was saved without sound at </source>
        <translation>视频已保存（无声音）在 </translation>
    </message>
    <message>
        <source>Record finished!</source>
        <translation>录像完成！</translation>
    </message>
    <message>
        <source>Record finished, Open the file now? file saved at </source>
        <translation>录像完成，现在打开文件吗？文件保存在 </translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation>Ctrl+B</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>Ctrl+Alt+Shift+P</source>
        <translation>Ctrl+Alt+Shift+P</translation>
    </message>
    <message>
        <source>Ctrl+1</source>
        <translation>Ctrl+1</translation>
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
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>下划线</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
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
        <translation>拍照</translation>
    </message>
    <message>
        <source>Local Picture</source>
        <translation>本地图片</translation>
    </message>
    <message>
        <source>Slidora</source>
        <translation>Slidora</translation>
    </message>
    <message>
        <source>The mail could not be handed to a mail program: xdg-email was not found.</source>
        <translation>无法将邮件交给邮件程序：找不到 xdg-email。</translation>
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
        <source>No mail program took the picture. Set up a mail program on this computer, then try E-Mail again.</source>
        <translation>没有邮件程序接收这张图片。请在这台电脑上设置邮件程序，然后再点一次“电子邮件”。</translation>
    </message>
    <message>
        <source>The picture is saved as %1 and is on the clipboard.</source>
        <translation>图片已保存为 %1，并已复制到剪贴板。</translation>
    </message>
</context>
<context>
    <name>NavigationDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Presenter</source>
        <translation>展示</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>WiFiMode</source>
        <translation>WiFi 模式</translation>
    </message>
    <message>
        <source>Bordane</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Visualizer</source>
        <translation>展台</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>资源</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>桌面</translation>
    </message>
    <message>
        <source>Marking</source>
        <translation>阅卷</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>对比</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>扫描仪</translation>
    </message>
    <message>
        <source>PIP</source>
        <translation>画中画</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录像</translation>
    </message>
    <message>
        <source>PPT</source>
        <translation>PPT</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>菜单</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Slatewin</source>
        <translation>Slatewin</translation>
    </message>
    <message>
        <source>The program started before is still running, please close it first!</source>
        <translation>之前启动的程序仍在运行，请先关闭它！</translation>
    </message>
    <message>
        <source>Can&apos;t find the program </source>
        <translation>找不到程序 </translation>
    </message>
    <message>
        <source>Can&apos;t start the program </source>
        <translation>无法启动程序 </translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>No Brisel.dll file!</source>
        <translation>缺少 Brisel.dll 文件！</translation>
    </message>
    <message>
        <source>Brisel.dll has no entry ftr_param_set!</source>
        <translation>Brisel.dll 中没有 ftr_param_set 入口！</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>正在录像</translation>
    </message>
    <message>
        <source>Saving file...</source>
        <translation>正在保存文件……</translation>
    </message>
    <message>
        <source>Record finished!</source>
        <translation>录像完成！</translation>
    </message>
    <message>
        <source>Record finished, Open the file now? file saved at </source>
        <translation>录像完成，现在打开文件吗？文件保存在 </translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The presentation program %1 did not open within %2 seconds.</source>
        <translation>演示程序 %1 在 %2 秒内没有打开。</translation>
    </message>
</context>
<context>
    <name>RecordAreaBox</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
</context>
<context>
    <name>RecordSelectDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>1024 x 768</source>
        <translation>1024 x 768</translation>
    </message>
    <message>
        <source>800 x 600</source>
        <translation>800 x 600</translation>
    </message>
    <message>
        <source>640 x 480</source>
        <translation>640 x 480</translation>
    </message>
    <message>
        <source>Rec Audio</source>
        <translation>录制声音</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录像</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>:/res/autohide1.ico</source>
        <translation>:/res/autohide1.ico</translation>
    </message>
    <message>
        <source>:/res/autohide0.ico</source>
        <translation>:/res/autohide0.ico</translation>
    </message>
    <message>
        <source>#d1c7b7</source>
        <translation>#d1c7b7</translation>
    </message>
</context>
<context>
    <name>defaultWifiDlg</name>
    <message>
        <source>select a wifi</source>
        <translation>选择 WiFi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>set default wifi</source>
        <translation>设置默认 WiFi</translation>
    </message>
</context>
<context>
    <name>dlgIPSelect</name>
    <message>
        <source>选择视频源</source>
        <translation>选择视频源</translation>
    </message>
</context>
<context>
    <name>pictor::PageAreaScene</name>
    <message>
        <source>jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)</source>
        <translation>JPEG 图片(*.jpg);;BMP 图片(*.bmp);;PNG 图片(*.png);;TIFF 图片(*.tif)</translation>
    </message>
</context>
<context>
    <name>pictor::QSecCameraDialog</name>
    <message>
        <source>Capture</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>切换</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Can&apos;t switch on compare mode!</source>
        <translation>无法进入对比模式！</translation>
    </message>
    <message>
        <source>The picture is on the clipboard: paste it into the other program with Ctrl+V.</source>
        <translation>图片已在剪贴板上：请在其他程序中按 Ctrl+V 粘贴。</translation>
    </message>
</context>
<context>
    <name>pictor::SecCameraVideoDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>切换</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>pictor::ZoomTipDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>  1%  </source>
        <translation>  1%  </translation>
    </message>
</context>
</TS>
