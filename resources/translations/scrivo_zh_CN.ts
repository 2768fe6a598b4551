<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>ColorDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>100</source>
        <translation>100</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰度</translation>
    </message>
    <message>
        <source>B/W</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>负片</translation>
    </message>
    <message>
        <source>Rilievo</source>
        <translation>浮雕</translation>
    </message>
    <message>
        <source>Sharpening</source>
        <translation>锐化</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Color Setting</source>
        <translation>颜色设置</translation>
    </message>
</context>
<context>
    <name>DiagramScene</name>
    <message>
        <source>Initializing video,  please wait ...</source>
        <translation>正在初始化视频，请稍候……</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>正在录像</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>No scanner device! Or scanner device invalid!</source>
        <translation>找不到扫描设备！或扫描设备无效！</translation>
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
        <source>Can&apos;t find the main camera!</source>
        <translation>找不到主摄像头！</translation>
    </message>
    <message>
        <source>Can&apos;t find the second camera!</source>
        <translation>找不到第二个摄像头！</translation>
    </message>
    <message>
        <source>Timer Scanning . . .  Please put the ( %1 / %2 ) page!</source>
        <translation>定时扫描中……请放入第（ %1 / %2 ）页！</translation>
    </message>
    <message>
        <source>Auto Scanning . . .  Please use the black mat and change the page naturally!</source>
        <translation>自动扫描中……请使用黑色文档垫板，照常翻页即可！</translation>
    </message>
    <message>
        <source>Please turn to right side and put to the center area!</source>
        <translation>请翻到正面，放在中间区域！</translation>
    </message>
    <message>
        <source> &lt;&lt;&lt; Please turn to right side and put to the left area!</source>
        <translation> &lt;&lt;&lt; 请翻到正面，放在左侧区域！</translation>
    </message>
    <message>
        <source>Please turn to reserve side and put to the center area!</source>
        <translation>请翻到反面，放在中间区域！</translation>
    </message>
    <message>
        <source>Please turn to reserve side and put to the right area! &gt;&gt;&gt; </source>
        <translation>请翻到反面，放在右侧区域！ &gt;&gt;&gt; </translation>
    </message>
</context>
<context>
    <name>DialogFaPiao</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>文本标签</translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation>按钮</translation>
    </message>
</context>
<context>
    <name>DialogIDCard</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>显示所有</source>
        <translation>显示所有</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>性别</translation>
    </message>
    <message>
        <source>民族</source>
        <translation>民族</translation>
    </message>
    <message>
        <source>出生日期</source>
        <translation>出生日期</translation>
    </message>
    <message>
        <source>身份证号</source>
        <translation>身份证号</translation>
    </message>
    <message>
        <source>手机号</source>
        <translation>手机号</translation>
    </message>
    <message>
        <source>会员卡号</source>
        <translation>会员卡号</translation>
    </message>
    <message>
        <source>推荐人</source>
        <translation>推荐人</translation>
    </message>
    <message>
        <source>家庭关系</source>
        <translation>家庭关系</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>签发机构</source>
        <translation>签发机构</translation>
    </message>
    <message>
        <source>身份证有效期</source>
        <translation>身份证有效期</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>其它</source>
        <translation>其它</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>读身份证添加</source>
        <translation>读身份证添加</translation>
    </message>
    <message>
        <source>手动添加</source>
        <translation>手动添加</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>ID Manager</source>
        <translation>证件管理</translation>
    </message>
    <message>
        <source>Create database error</source>
        <translation>创建数据库出错</translation>
    </message>
    <message>
        <source>    姓名    </source>
        <translation>    姓名    </translation>
    </message>
    <message>
        <source>The record could not be deleted.</source>
        <translation>无法删除该记录。</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>不能添加相同身份证号的记录！</source>
        <translation>不能添加相同身份证号的记录！</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>添加记录未保存，请先保存或还原！</source>
        <translation>添加记录未保存，请先保存或还原！</translation>
    </message>
    <message>
        <source>确认保存吗？</source>
        <translation>确认保存吗？</translation>
    </message>
    <message>
        <source>你确认要还原吗？</source>
        <translation>你确认要还原吗？</translation>
    </message>
    <message>
        <source>你确定删除当前行吗？</source>
        <translation>你确定删除当前行吗？</translation>
    </message>
    <message>
        <source>The record could not be saved:</source>
        <translation>无法保存这条记录：</translation>
    </message>
    <message>
        <source>No ID card reader is connected.</source>
        <translation>没有连接身份证读卡器。</translation>
    </message>
    <message>
        <source>The ID register %1 is read-only: its records can be looked at, but saving is not possible.</source>
        <translation>证件登记库 %1 是只读的：可以查看其中的记录，但无法保存。</translation>
    </message>
</context>
<context>
    <name>ImageListWin</name>
    <message>
        <source> images</source>
        <translation> 张图片</translation>
    </message>
    <message>
        <source>Save Path</source>
        <translation>保存路径</translation>
    </message>
    <message>
        <source>Current Folder</source>
        <translation>当前文件夹</translation>
    </message>
    <message>
        <source> images)</source>
        <translation> 张图片)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Save to Picture</source>
        <translation>保存为图片</translation>
    </message>
    <message>
        <source>Blue Grid</source>
        <translation>蓝色方格</translation>
    </message>
    <message>
        <source>White Grid</source>
        <translation>白色方格</translation>
    </message>
    <message>
        <source>Gray Grid</source>
        <translation>灰色方格</translation>
    </message>
    <message>
        <source>Dot Grid</source>
        <translation>点阵纸</translation>
    </message>
    <message>
        <source>The screen could not be read.</source>
        <translation>无法读取屏幕。</translation>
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
        <source>Lock Screen</source>
        <translation>锁定画面</translation>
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
        <source>Camera2</source>
        <translation>第二摄像头</translation>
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
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Color Setting</source>
        <translation>颜色设置</translation>
    </message>
    <message>
        <source>ID Manager</source>
        <translation>证件管理</translation>
    </message>
    <message>
        <source>H&amp;elp</source>
        <translation>帮助(&amp;E)</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>水印</translation>
    </message>
    <message>
        <source>Retract</source>
        <translation>收起</translation>
    </message>
    <message>
        <source>To Multil pages PDF</source>
        <translation>转为多页 PDF</translation>
    </message>
    <message>
        <source>Scan Settings</source>
        <translation>扫描设置</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation>Ctrl+B</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Paperlyn</source>
        <translation>Paperlyn</translation>
    </message>
    <message>
        <source>HD</source>
        <translation>高清</translation>
    </message>
    <message>
        <source>HS</source>
        <translation>高速</translation>
    </message>
    <message>
        <source>Another program of the suite is running. Close it and start the scanner again.</source>
        <translation>本套件的另一个程序正在运行。请关闭它，然后重新启动扫描程序。</translation>
    </message>
    <message>
        <source>Auto Cut</source>
        <translation>自动裁切</translation>
    </message>
    <message>
        <source>Gray Boost</source>
        <translation>灰度增强</translation>
    </message>
    <message>
        <source>Color Boost</source>
        <translation>彩色增强</translation>
    </message>
    <message>
        <source>B/W Boost</source>
        <translation>黑白增强</translation>
    </message>
    <message>
        <source>%1 fps</source>
        <translation>%1 帧/秒</translation>
    </message>
    <message>
        <source>The page could not be saved:</source>
        <translation>无法保存该页：</translation>
    </message>
    <message>
        <source>There is no picture to adjust.</source>
        <translation>没有可调整的图片。</translation>
    </message>
    <message>
        <source>Convert to Multil pages PDF</source>
        <translation>转为多页 PDF</translation>
    </message>
    <message>
        <source>There is no picture.</source>
        <translation>没有图片。</translation>
    </message>
    <message>
        <source>The folder cannot be made.</source>
        <translation>无法创建文件夹。</translation>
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
        <source>Print preview</source>
        <translation>打印预览</translation>
    </message>
    <message>
        <source>The mail could not be handed to a mail program: xdg-email was not found.</source>
        <translation>无法将邮件交给邮件程序：找不到 xdg-email。</translation>
    </message>
    <message>
        <source>The fax address is not a web address: </source>
        <translation>传真地址不是网址：</translation>
    </message>
    <message>
        <source>The fax page could not be opened: </source>
        <translation>无法打开传真网页：</translation>
    </message>
    <message>
        <source>The picture could not be processed (not enough memory). It is unchanged.</source>
        <translation>内存不足，无法处理图片。图片保持不变。</translation>
    </message>
    <message>
        <source>Ctrl+Shift+I</source>
        <translation>Ctrl+Shift+I</translation>
    </message>
    <message>
        <source>The recording could not be started in %1.</source>
        <translation>无法在 %1 中开始录像。</translation>
    </message>
    <message>
        <source>The recording failed: %1</source>
        <translation>录像失败：%1</translation>
    </message>
    <message>
        <source>No mail program took the picture. Set up a mail program on this computer, then try E-Mail again.</source>
        <translation>没有邮件程序接收这张图片。请在这台电脑上设置邮件程序，然后再点一次“电子邮件”。</translation>
    </message>
    <message>
        <source>The page is kept as it was captured: its processed picture could not be saved:</source>
        <translation>页面已按拍摄时的样子保存：处理后的图片无法保存：</translation>
    </message>
</context>
<context>
    <name>QMultiPDF_Dialog</name>
    <message>
        <source>Add Picture</source>
        <translation>添加图片</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>ReMove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Convert to PDF</source>
        <translation>转为 PDF</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>File Path</source>
        <translation>文件路径</translation>
    </message>
    <message>
        <source>Images (*.png *.bmp *.jpg *.jpeg *.tif *.tiff)</source>
        <translation>图片 (*.png *.bmp *.jpg *.jpeg *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Do you want to cancel the convertion ?</source>
        <translation>要取消转换吗？</translation>
    </message>
    <message>
        <source>Convertion be canceled !</source>
        <translation>转换已取消！</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF 文件 (*.pdf)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Converting ...   </source>
        <translation>正在转换……   </translation>
    </message>
    <message>
        <source>These pictures could not be added:</source>
        <translation>以下图片无法加入：</translation>
    </message>
    <message>
        <source>No picture is checked: no PDF file was written.</source>
        <translation>没有勾选图片：未生成 PDF 文件。</translation>
    </message>
    <message>
        <source>No picture could be added: no PDF file was written.</source>
        <translation>没有可加入的图片：未生成 PDF 文件。</translation>
    </message>
    <message>
        <source>The PDF file could not be written:</source>
        <translation>无法写入 PDF 文件：</translation>
    </message>
    <message>
        <source>Convertion finished !</source>
        <translation>转换完成！</translation>
    </message>
</context>
<context>
    <name>scanner::DialogAbout</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>V4.0</source>
        <translation>V4.0</translation>
    </message>
</context>
<context>
    <name>scanner::OcrDlg</name>
    <message>
        <source>txt</source>
        <translation>txt</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Select OCR language:</source>
        <translation>选择识别语言：</translation>
    </message>
    <message>
        <source>Export file format:</source>
        <translation>导出文件格式：</translation>
    </message>
    <message>
        <source>Recognizing ... Please wait!</source>
        <translation>正在识别……请稍候！</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>文字识别</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>OmniPage OCR</source>
        <translation>OmniPage 文字识别</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>Chinese (Simplified)</source>
        <translation>简体中文</translation>
    </message>
</context>
<context>
    <name>scanner::OcrHandOff</name>
    <message>
        <source>%1 cannot be written.</source>
        <translation>无法写入 %1。</translation>
    </message>
    <message>
        <source>There is no page to recognise.</source>
        <translation>没有可识别的页面。</translation>
    </message>
    <message>
        <source>The document was not written: %1</source>
        <translation>文档未能生成：%1</translation>
    </message>
    <message>
        <source>Please install &apos;Microsoft Office 2003&apos; fully first!</source>
        <translation>请先完整安装“Microsoft Office 2003”！</translation>
    </message>
    <message>
        <source>Please install &apos;ABBYY FineReader&apos; first!</source>
        <translation>请先安装“ABBYY FineReader”！</translation>
    </message>
    <message>
        <source>Please install &apos;Nuaunce OmniPage 18&apos; first!</source>
        <translation>请先安装“Nuaunce OmniPage 18”！</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>%1 could not be started.</source>
        <translation>无法启动 %1。</translation>
    </message>
    <message>
        <source>No text was recognised on the page, so no file name is proposed.</source>
        <translation>页面上没有识别出文字，因此不提供文件名。</translation>
    </message>
    <message>
        <source>Recognising the text took too long and was ended, so no file name is proposed.</source>
        <translation>识别文字耗时过长，已被终止，因此不提供文件名。</translation>
    </message>
</context>
<context>
    <name>scanner::OptionDlg</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Scan Settings</source>
        <translation>扫描设置</translation>
    </message>
</context>
<context>
    <name>scanner::SystemSetting</name>
    <message>
        <source>Scan</source>
        <translation>扫描</translation>
    </message>
    <message>
        <source>Paper Size</source>
        <translation>纸张大小</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>原始大小</translation>
    </message>
    <message>
        <source>ID Card</source>
        <translation>身份证</translation>
    </message>
    <message>
        <source>Save Format</source>
        <translation>保存格式</translation>
    </message>
    <message>
        <source>Save Position</source>
        <translation>保存位置</translation>
    </message>
    <message>
        <source>Fax Website</source>
        <translation>传真网址</translation>
    </message>
    <message>
        <source>Default OCR language</source>
        <translation>默认识别语言</translation>
    </message>
    <message>
        <source>UI Language</source>
        <translation>界面语言</translation>
    </message>
    <message>
        <source>Scan sound</source>
        <translation>扫描声音</translation>
    </message>
    <message>
        <source>Auto Scanning</source>
        <translation>自动扫描</translation>
    </message>
    <message>
        <source>You must use the black document mat when auto scanning, and enable the manual exposure will get better effect!</source>
        <translation>自动扫描时必须使用黑色文档垫板，开启手动曝光效果更好！</translation>
    </message>
    <message>
        <source>Timer Scanning</source>
        <translation>定时扫描</translation>
    </message>
    <message>
        <source>Scanning Pages Number</source>
        <translation>扫描页数</translation>
    </message>
    <message>
        <source>Timer Interval time(Sec)</source>
        <translation>定时间隔(秒)</translation>
    </message>
    <message>
        <source>File naming rules </source>
        <translation>文件命名规则 </translation>
    </message>
    <message>
        <source>File name prefix</source>
        <translation>文件名前缀</translation>
    </message>
    <message>
        <source>By capture time</source>
        <translation>按拍摄时间</translation>
    </message>
    <message>
        <source>By number</source>
        <translation>按编号</translation>
    </message>
    <message>
        <source>By odd number</source>
        <translation>按奇数编号</translation>
    </message>
    <message>
        <source>By even number</source>
        <translation>按偶数编号</translation>
    </message>
    <message>
        <source>By bar code</source>
        <translation>按条码</translation>
    </message>
    <message>
        <source>Current number</source>
        <translation>当前编号</translation>
    </message>
    <message>
        <source>Auto Process</source>
        <translation>自动处理</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Deskew</source>
        <translation>纠偏</translation>
    </message>
    <message>
        <source>Add Watermark</source>
        <translation>添加水印</translation>
    </message>
    <message>
        <source>Auto process after Scanning</source>
        <translation>扫描后自动处理</translation>
    </message>
    <message>
        <source>Scan Quality</source>
        <translation>扫描质量</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>JPEG 质量</translation>
    </message>
    <message>
        <source>Best Compression</source>
        <translation>最佳压缩</translation>
    </message>
    <message>
        <source>Best Quality</source>
        <translation>最佳质量</translation>
    </message>
    <message>
        <source>Camera Resolution</source>
        <translation>摄像头分辨率</translation>
    </message>
    <message>
        <source>Remove Frame</source>
        <translation>去除黑边</translation>
    </message>
    <message>
        <source>Auto Cut</source>
        <translation>自动裁切</translation>
    </message>
    <message>
        <source>Remove BKG</source>
        <translation>去除背景</translation>
    </message>
    <message>
        <source>Color Boost</source>
        <translation>彩色增强</translation>
    </message>
</context>
<context>
    <name>scanner::qdocxproc</name>
    <message>
        <source>The page layout could not be read.</source>
        <translation>无法读取页面版式。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Please install Office or WPS first!</source>
        <translation>请先安装 Office 或 WPS！</translation>
    </message>
</context>
</TS>
