<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>AnnotatingScene</name>
    <message>
        <source>Save Area</source>
        <translation>保存区域</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>DiagramScene2</name>
    <message>
        <source> &lt;&lt;&lt; Please turn to right side and put to the left area!</source>
        <translation> &lt;&lt;&lt; 请翻到正面，放在左侧区域！</translation>
    </message>
    <message>
        <source>Please turn to reserve side and put to the right area! &gt;&gt;&gt; </source>
        <translation>请翻到反面，放在右侧区域！ &gt;&gt;&gt; </translation>
    </message>
    <message>
        <source>Timer Scanning . . .  Please put the ( </source>
        <translation>定时扫描中……请放入第（ </translation>
    </message>
    <message>
        <source> ) page!</source>
        <translation> ）页！</translation>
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
    <message>
        <source>V3.0</source>
        <translation>V3.0</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>文本标签</translation>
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
    <message>
        <source>help text</source>
        <translation>提示：右侧的面板用于切换实时画面、PPT、对比等模式。在图片列表中双击图片即可在上面绘图并保存。</translation>
    </message>
</context>
<context>
    <name>ImageListWin</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Delete this file</source>
        <translation>删除此文件</translation>
    </message>
    <message>
        <source>Can&apos;t delete the file</source>
        <translation>无法删除该文件</translation>
    </message>
    <message>
        <source>Delete all selected images ?</source>
        <translation>删除所有选中的图片吗？</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>The name &apos;%1&apos; can&apos;t be used for a file.</source>
        <translation>名称“%1”不能用作文件名。</translation>
    </message>
    <message>
        <source>Can&apos;t rename &apos;%1&apos; to &apos;%2&apos;.</source>
        <translation>无法将“%1”重命名为“%2”。</translation>
    </message>
    <message>
        <source>New name for &quot;%1&quot;:</source>
        <translation>“%1”的新名称：</translation>
    </message>
</context>
<context>
    <name>ImageThumbnail</name>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Unselect All</source>
        <translation>取消全选</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete selected images</source>
        <translation>删除选中的图片</translation>
    </message>
    <message>
        <source>Convert to PDF</source>
        <translation>转为 PDF</translation>
    </message>
    <message>
        <source>Convert to Multil pages PDF</source>
        <translation>转为多页 PDF</translation>
    </message>
    <message>
        <source>Selected images to PDF</source>
        <translation>选中的图片转为 PDF</translation>
    </message>
    <message>
        <source>Open to Explorer</source>
        <translation>在文件管理器中打开</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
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
        <source>This camera can not work in high resolution mode.</source>
        <translation>此摄像头不支持高清模式。</translation>
    </message>
    <message>
        <source>This camera can not work in high speed mode.</source>
        <translation>此摄像头不支持高速模式。</translation>
    </message>
    <message>
        <source>File Name: </source>
        <translation>文件名：</translation>
    </message>
    <message>
        <source>      File Size: </source>
        <translation>      文件大小：</translation>
    </message>
    <message>
        <source> Pixels</source>
        <translation> 像素</translation>
    </message>
    <message>
        <source>No images !</source>
        <translation>没有图片！</translation>
    </message>
    <message>
        <source>jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)</source>
        <translation>JPEG 图片(*.jpg);;BMP 图片(*.bmp);;PNG 图片(*.png);;TIFF 图片(*.tif)</translation>
    </message>
    <message>
        <source>Fit window</source>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>The file could not be written: </source>
        <translation>无法写入文件：</translation>
    </message>
</context>
<context>
    <name>OcrEngine</name>
    <message>
        <source>The picture to recognise is missing.</source>
        <translation>找不到要识别的图片。</translation>
    </message>
    <message>
        <source>The OCR program &quot;%1&quot; is not installed.</source>
        <translation>未安装文字识别程序“%1”。</translation>
    </message>
    <message>
        <source>The OCR language data for &quot;%1&quot; is not installed.</source>
        <translation>未安装“%1”的文字识别语言数据。</translation>
    </message>
    <message>
        <source>The OCR program could not be started.</source>
        <translation>无法启动文字识别程序。</translation>
    </message>
    <message>
        <source>Recognition stopped.</source>
        <translation>识别已停止。</translation>
    </message>
    <message>
        <source>The OCR program failed: %1</source>
        <translation>文字识别程序出错：%1</translation>
    </message>
    <message>
        <source>The text file &quot;%1&quot; could not be written.</source>
        <translation>无法写入文本文件“%1”。</translation>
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
    <name>PictureNaming</name>
    <message>
        <source>A file name is still being recognised for %1. Please ask again when it has been proposed.</source>
        <translation>仍在为 %1 识别文件名。请在提供文件名之后再试。</translation>
    </message>
    <message>
        <source>%1 is no longer in the list, so it is not renamed.</source>
        <translation>%1 已不在列表中，因此不重命名。</translation>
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
    <name>capture::CameraPropertyDialog</name>
    <message>
        <source>Properties</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>This device reports no controls.</source>
        <translation>此设备没有可调节的参数。</translation>
    </message>
</context>
<context>
    <name>picturefile</name>
    <message>
        <source>The picture is too large to open: %1 x %2 pixels (at most %3 million pixels).</source>
        <translation>图片太大，无法打开：%1 x %2 像素（最多 %3 百万像素）。</translation>
    </message>
    <message>
        <source>The picture&apos;s size cannot be read.</source>
        <translation>无法读取图片的尺寸。</translation>
    </message>
</context>
<context>
    <name>presenter::OcrDlg</name>
    <message>
        <source>Default OCR</source>
        <translation>默认文字识别</translation>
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
        <source>Microsoft Office OCR</source>
        <translation>Microsoft Office 文字识别</translation>
    </message>
    <message>
        <source>ABBYY OCR</source>
        <translation>ABBYY 文字识别</translation>
    </message>
    <message>
        <source>OmniPage OCR</source>
        <translation>OmniPage 文字识别</translation>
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
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
</context>
<context>
    <name>recording</name>
    <message>
        <source>a picture does not decode (%1)</source>
        <translation>有一帧画面无法解码（%1）</translation>
    </message>
    <message>
        <source>a picture is damaged</source>
        <translation>有一帧画面已损坏</translation>
    </message>
    <message>
        <source>the file is missing</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>it does not open as a video (%1)</source>
        <translation>无法作为视频打开（%1）</translation>
    </message>
    <message>
        <source>its streams cannot be read (%1)</source>
        <translation>无法读取其中的数据流（%1）</translation>
    </message>
    <message>
        <source>it holds no video</source>
        <translation>其中没有视频</translation>
    </message>
    <message>
        <source>it has no duration</source>
        <translation>没有时长</translation>
    </message>
    <message>
        <source>its video has no decoder here</source>
        <translation>本机没有它的视频解码器</translation>
    </message>
    <message>
        <source>its video decoder does not start (%1)</source>
        <translation>视频解码器无法启动（%1）</translation>
    </message>
    <message>
        <source>it is cut short (its index reaches beyond its end)</source>
        <translation>文件不完整（索引超出了文件末尾）</translation>
    </message>
    <message>
        <source>the check was stopped</source>
        <translation>检查已停止</translation>
    </message>
    <message>
        <source>it cannot be read to its end (%1)</source>
        <translation>无法读到文件末尾（%1）</translation>
    </message>
    <message>
        <source>it ends in the middle of a picture</source>
        <translation>在一帧画面中间结束</translation>
    </message>
    <message>
        <source>it holds no pictures</source>
        <translation>其中没有画面</translation>
    </message>
    <message>
        <source>its pictures end at %1 s of its %2 s</source>
        <translation>画面在第 %1 秒结束，总长 %2 秒</translation>
    </message>
</context>
<context>
    <name>recording::ScreenRecording</name>
    <message>
        <source>A recording is already running.</source>
        <translation>已经在录像。</translation>
    </message>
    <message>
        <source>No area or file to record to.</source>
        <translation>没有选择录制区域或保存文件。</translation>
    </message>
    <message>
        <source>The recorder &quot;%1&quot; was not found.</source>
        <translation>找不到录像程序“%1”。</translation>
    </message>
    <message>
        <source>The screen recorder could not be started.</source>
        <translation>无法启动屏幕录像。</translation>
    </message>
    <message>
        <source>The screen recorder wrote no file.</source>
        <translation>屏幕录像没有生成文件。</translation>
    </message>
    <message>
        <source>No sound was recorded.</source>
        <translation>没有录到声音。</translation>
    </message>
    <message>
        <source>The sound could not be joined to the video.</source>
        <translation>无法将声音合成到视频中。</translation>
    </message>
    <message>
        <source>The screen recorder did not run.</source>
        <translation>屏幕录像没有运行。</translation>
    </message>
    <message>
        <source>The screen recorder did not stop.</source>
        <translation>屏幕录像没有停止。</translation>
    </message>
    <message>
        <source>The screen recorder did not stop when asked and was killed.</source>
        <translation>屏幕录像在要求停止时没有停止，已被强制结束。</translation>
    </message>
    <message>
        <source>The screen recorder ended abnormally.</source>
        <translation>屏幕录像异常结束。</translation>
    </message>
    <message>
        <source>The screen recorder failed (exit code %1).</source>
        <translation>屏幕录像失败（退出代码 %1）。</translation>
    </message>
    <message>
        <source>The recorder reported: %1</source>
        <translation>录像程序报告：%1</translation>
    </message>
    <message>
        <source>The recording is not a whole video: %1.</source>
        <translation>录像不是完整的视频：%1。</translation>
    </message>
</context>
<context>
    <name>recording::ViewRecorder</name>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Please install &apos;Windows codec pack&apos; first !</source>
        <translation>请先安装视频编码器！</translation>
    </message>
    <message>
        <source>Saving recorded data ...  Please wait!</source>
        <translation>正在保存录像数据……请稍候！</translation>
    </message>
</context>
</TS>
